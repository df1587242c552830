#pragma once
#include <QString>

namespace quorrel {
class QuorrelState;

// The password include in front of the page's first line.
inline const QString kProtectionMarker = QStringLiteral("<?php include(\"../login.txt\"); ?>");

// Protects the page after asking; false when the user declined.
bool Protection_Protect(QuorrelState& state);
// Removes every password include.
void Protection_Unprotect(QuorrelState& state);
// What a double click on the protection box does: unprotects a protected page,
// asks and protects an unprotected one. The page file is rewritten at once.
void Protection_Toggle(QuorrelState& state);
// The protection box's text for the current state.
QString protectionText(bool isProtected);

} // namespace quorrel
