/*
 * Adds and removes the password include at the front of the page text held in the state, and keeps
 * the protected flag and the protection box's text in step with it. Protecting and unprotecting
 * change the state first and then write the page file, so the state holds the new text, flag and
 * box text whatever the write returns. The toggle chooses between the two from the flag and, for
 * an unprotected page, from the answer of a callback.
 */
#include "quorrel/project/Protection.h"

#include "common/Dialogs.h"
#include "common/TextFile.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/TextFunctions.h"

namespace quorrel {
namespace {

WriteResult writePage(QuorrelState& s) {
    // With no page file known the result is a default one, and the change lives only in memory.
    if (s.ss.PHPfile.isEmpty())
        return {};
    // the page declares UTF-8: characters outside ASCII go out as references
    return writeText(s.ss.PHPfile, Text_ConvertEntities(s.ss.PHPtext, true) + QStringLiteral("\r\n"));
}

void removeMarkers(QString& page) {
    page.remove(kProtectionMarker, Qt::CaseInsensitive);
}

} // namespace

QString protectionText(bool isProtected) {
    return isProtected ? QStringLiteral(" Slideshow is protected (DoubleClick to change)")
                       : QStringLiteral(" Slideshow is not protected (DoubleClick to change)");
}

bool Protection_Ask(QuorrelState& s) {
    const auto answer = s.services().dialogs().message(
        common::MsgIcon::Information, common::MsgButtons::OkCancel,
        QStringLiteral(" ACTIVATE PASSWORD PROTECTION !"),
        QStringLiteral("Protect access to this slideshow with a password?\r\n\r\n"
                       "Please note that this requires additional editing the\r\n"
                       "html code of the slideshow after this option is selected.\r\n\r\n"
                       "See the 'login.php', 'login.txt' and the 'protected.php' files in \r\n"
                       "the 'protect' folder of the slideshow for additional information."));
    return answer == common::MsgAnswer::Ok;
}

WriteResult protectPage(QuorrelState& s) {
    // one include only: a page that has it already keeps it once
    removeMarkers(s.ss.PHPtext);
    // The marker goes before the first character with no line break, so removing it later gives
    // back exactly the text that stood behind it.
    s.ss.PHPtext = kProtectionMarker + s.ss.PHPtext;
    s.values.Protected = true;
    s.values.txtReplace[7] = protectionText(true);
    return writePage(s);
}

WriteResult unprotectPage(QuorrelState& s) {
    removeMarkers(s.ss.PHPtext);
    s.values.Protected = false;
    s.values.txtReplace[7] = protectionText(false);
    return writePage(s);
}

WriteResult toggleProtection(QuorrelState& s, const std::function<bool()>& ask) {
    if (s.values.Protected)
        return unprotectPage(s);
    // An empty callback counts as a no. A protected page never gets here, so unprotecting asks
    // nothing.
    if (ask && ask())
        return protectPage(s);
    // declined on a page that carries the include: the page follows the answer
    if (s.ss.PHPtext.contains(QStringLiteral("login.txt")))
        return unprotectPage(s);
    // Declined and no include in the text: neither the state nor the file is touched.
    return {};
}

bool Protection_Protect(QuorrelState& s) {
    if (!Protection_Ask(s))
        return false;
    protectPage(s);
    return true;
}

void Protection_Unprotect(QuorrelState& s) {
    unprotectPage(s);
}

void Protection_Toggle(QuorrelState& s) {
    toggleProtection(s, [&s] { return Protection_Ask(s); });
}

} // namespace quorrel
