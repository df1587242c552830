#include "quorrel/project/StyleFile.h"

#include "common/Dialogs.h"
#include "common/TextFile.h"
#include "quorrel/project/ProjectValues.h"
#include "quorrel/project/QuorrelState.h"
#include "quorrel/project/TextFunctions.h"

#include <QFile>
#include <QFileInfo>

namespace quorrel {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

// the text between the first ":" of the line and the next ";", trimmed
QString valueAfterFirstColon(const QString& line) {
    const qsizetype colon = line.indexOf(u':');
    if (colon < 0)
        return {};
    const qsizetype semi = line.indexOf(u';', colon + 1);
    return trimSpaces(semi < 0 ? line.mid(colon + 1) : line.mid(colon + 1, semi - colon - 1));
}

int pixels(const QString& value) {
    QString v = value;
    v.remove(QStringLiteral("px"));
    return trimSpaces(v).toInt();
}

// eleven tabs, the line up to the property and one character more (tabs
// removed), the tabs after the property, the value, the rest from the end marker
QString reindented(const QString& line, const QString& property, const QString& value, const QString& endMarker,
                   int tabs) {
    const qsizetype p = line.indexOf(property);
    const qsizetype end = line.indexOf(endMarker);
    if (p < 0 || end < 0)
        return line;
    QString head = line.left(p + property.size() + 1);
    head.remove(u'\t');
    return QString(11, u'\t') + head + QString(tabs, u'\t') + value + line.mid(end);
}

} // namespace

QString styleFilePath(const QString& layoutPath, int n) {
    return layoutPath + QStringLiteral("jas_%1-col.css").arg(n);
}

QString autoStopLeftFor(const QString& legendLeft, const QString& legendWidth) {
    return QStringLiteral("%1px").arg(pixels(legendLeft) + pixels(legendWidth) + 30);
}

QString CssFile_Read(const QuorrelState& state, int n) {
    const QString path = styleFilePath(state.ss.LayoutPath, n);
    const common::TextFileRead r = common::readTextFile(path);
    if (!r.ok) {
        state.services().dialogs().inform(common::MsgIcon::Error, QStringLiteral(" FATAL ERROR !"),
                                 QStringLiteral("Unable to locate the: \n\n") + path);
        return {};
    }
    QString out;
    for (const QString& line : common::splitLines(r.text))
        out += line + kCrLf;
    return out;
}

bool CssFile_Write(const QuorrelState& state, int n, const QString& text) {
    if (text.isEmpty())
        return false;
    const QString path = styleFilePath(state.ss.LayoutPath, n);
    // a read-only file is made writable first, as the old attribute reset did
    if (QFileInfo::exists(path))
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return common::writeTextFile(path, text + kCrLf);
}

void CssFile_ReadValues(const QString& css, ProjectValues& v) {
    for (QString line : common::splitLines(css)) {
        line.replace(u'\t', u' ');
        if (line.contains(QStringLiteral("NavigationColorHexValue_G"))) {
            const qsizetype at = line.indexOf(QStringLiteral("color:"));
            if (at >= 0) {
                const qsizetype start = at + 7;
                const qsizetype semi = line.indexOf(u';', start);
                v.NavigationColorHexValue = trimSpaces(semi < 0 ? line.mid(start) : line.mid(start, semi - start));
            }
        } else if (line.contains(QStringLiteral("MaximumImageHeight_G"))) {
            v.MaximumImageHeight = valueAfterFirstColon(line);
        } else if (line.contains(QStringLiteral("TitleColorHexValue_G"))) {
            v.TitleColorHexValue = valueAfterFirstColon(line);
        } else if (line.contains(QStringLiteral("LegendLeftValue_G"))) {
            v.LegendLeftValue = valueAfterFirstColon(line);
        } else if (line.contains(QStringLiteral("LegendWidthValue_G"))) {
            v.LegendWidthValue = valueAfterFirstColon(line);
        } else if (line.contains(QStringLiteral("LegendFontSizeValue_G"))) {
            v.LegendFontSizeValue = valueAfterFirstColon(line);
        } else if (line.contains(QStringLiteral("LegendColorHexValue_G"))) {
            v.LegendColorHexValue = valueAfterFirstColon(line);
        }
    }
}

QString CssFile_WriteValues(const QString& css, ProjectValues& v) {
    QStringList out;
    for (const QString& line : common::splitLines(css)) {
        auto has = [&](const char* word) { return line.contains(QLatin1String(word)); };
        if (has("NavigationColorHexValue_G")) {
            const qsizetype at = line.indexOf(QStringLiteral("color:"));
            const qsizetype end = line.indexOf(QStringLiteral(";}/*Navigation"));
            out << (at >= 0 && end >= 0 ? line.left(at + 7) + v.NavigationColorHexValue + line.mid(end) : line);
        } else if (has("MaximumImageHeight_G") && has("COPYRIGHT")) {
            out << reindented(line, QStringLiteral("top:"), v.MaximumImageHeight, QStringLiteral(";/*Maximum"), 4);
        } else if (has("TitleColorHexValue_G") && has("COPYRIGHT")) {
            out << reindented(line, QStringLiteral("color:"), v.TitleColorHexValue, QStringLiteral(";/*TitleColor"), 4);
        } else if (has("LegendWidthValue_G")) {
            out << reindented(line, QStringLiteral("width:"), v.LegendWidthValue, QStringLiteral(";/*LegendWidth"), 4);
        } else if (has("LegendFontSizeValue_G")) {
            out << reindented(line, QStringLiteral("font-size:"), v.LegendFontSizeValue,
                              QStringLiteral(";/*LegendFont"), 3);
        } else if (has("LegendColorHexValue_G")) {
            out << reindented(line, QStringLiteral("color:"), v.LegendColorHexValue, QStringLiteral(";/*LegendColor"),
                              4);
        } else if (has("MaximumImageHeight_G") && has("SUBTITLE")) {
            out << reindented(line, QStringLiteral("top:"), v.MaximumImageHeight, QStringLiteral(";/*Maximum"), 4);
        } else if (has("TitleColorHexValue_G") && has("SUBTITLE")) {
            out << reindented(line, QStringLiteral("color:"), v.TitleColorHexValue, QStringLiteral(";}/*TitleColor"),
                              4);
        } else if (has("AutoStopLeft_G") && (has("AUTOSTOP") || has("COPYRIGHT"))) {
            v.AutoStopLeft = autoStopLeftFor(v.LegendLeftValue, v.LegendWidthValue);
            out << reindented(line, QStringLiteral("left:"), v.AutoStopLeft, QStringLiteral(";/*AutoStopLeft"), 4);
        } else {
            out << line;
        }
    }
    return out.join(kCrLf);
}

} // namespace quorrel
