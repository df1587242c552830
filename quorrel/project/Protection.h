#pragma once
#include "quorrel/project/ProjectReports.h"

#include <QString>
#include <functional>

namespace quorrel {
class QuorrelState;

// The password include in front of the page's first line.
inline const QString kProtectionMarker = QStringLiteral("<?php include(\"../login.txt\"); ?>");

// The question " ACTIVATE PASSWORD PROTECTION !": true for OK.
bool Protection_Ask(QuorrelState& state);
// Puts one password include in front of the page and rewrites the page file
// (nothing written while no page file is known).
WriteResult protectPage(QuorrelState& state);
// Removes every password include and rewrites the page file.
WriteResult unprotectPage(QuorrelState& state);
// Unprotects a protected page; protects an unprotected one when `ask` says
// yes, and unprotects a page that carries the include when it says no.
WriteResult toggleProtection(QuorrelState& state, const std::function<bool()>& ask);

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
