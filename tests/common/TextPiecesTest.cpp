// The line and code-page conversions that work on whole pieces of text (found
// with the library's searches) against the plain character-by-character rule.
#include "common/TextFile.h"
#include "common/Windows1252.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace common;

namespace {

// Line ends at the start, at the end, doubled and in reverse order; "\n\r" counts as two. The last
// text has 40 characters before its \r, so a search has a long run to cross.
const QString kTexts[] = {
    "",
    "a",
    "\r",
    "\n",
    "\r\n",
    "\n\r",
    "a\r\nb",
    "a\nb\rc\r\n",
    "\r\r\n\n",
    "x\r",
    "a\r\n\r\nb\n",
    "  spaced line  \r\n\tand a tab\n",
    QString(40, u'z') + "\r" + QString(3, u'y'),
};

// The plain rule that toCrLf must match. "\r\r\n\n" gives three \r\n: one for the lone \r, one for
// the pair, one for the last \n.
QString crLfByRule(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (text[i] == u'\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

TEST(TextPieces, LineEnds) {
    for (const QString& text : kTexts) {
        const std::string shown = QString(text).replace("\r", "\\r").replace("\n", "\\n").toStdString();
        EXPECT_EQ(toCrLf(text), crLfByRule(text)) << shown;
        QStringList seen;
        forEachLine(text, [&seen](QStringView line) { seen << line.toString(); });
        EXPECT_EQ(seen, splitLines(text)) << shown;
        // crLfLines closes the last line too, where toCrLf adds nothing: "a" becomes "a\r\n" here
        // and stays "a" there. No lines give an empty text.
        EXPECT_EQ(crLfLines(text), splitLines(text).join("\r\n") + (seen.isEmpty() ? "" : "\r\n")) << shown;
    }
}

TEST(TextPieces, CodePage) {
    // ASCII runs longer and shorter than a word, with every high byte at each place
    for (const QByteArray& ascii : {QByteArray("abc"), QByteArray("0123456789abcdefghij")}) {
        // Pure ASCII reads the same by each decoder.
        EXPECT_FALSE(holdsHighBytes(ascii));
        EXPECT_EQ(decodeWindows1252(ascii), QString::fromLatin1(ascii));
        EXPECT_EQ(decodeDetectingUtf8(ascii), QString::fromLatin1(ascii));
        EXPECT_EQ(encodeWindows1252(QString::fromLatin1(ascii)), ascii);
        for (int b = 0x80; b <= 0xFF; ++b)
            for (qsizetype at : {qsizetype(0), ascii.size() / 2, ascii.size()}) {
                // The high byte goes first, in the middle and last; for "abc" that is at 0, 1 and
                // 3.
                QByteArray bytes = ascii;
                bytes.insert(at, char(b));
                EXPECT_TRUE(holdsHighBytes(bytes));
                const QString text = decodeWindows1252(bytes);
                // One byte gives one character, so the positions checked next are the same in
                // both.
                ASSERT_EQ(text.size(), bytes.size());
                EXPECT_EQ(text.at(at), decodeWindows1252(QByteArray(1, char(b))).at(0));
                EXPECT_EQ(text.first(at), QString::fromLatin1(ascii.first(at)));
                EXPECT_EQ(encodeWindows1252(text), bytes) << b;
            }
    }
    // The first and last bytes of 80 to 9F and of A0 to FF; the second range keeps its numbers as
    // Unicode.
    EXPECT_EQ(decodeWindows1252("\x80\x9F\xA0\xFF"), QStringLiteral("\u20AC\u0178\u00A0\u00FF"));
    EXPECT_EQ(decodeDetectingUtf8("caf\xC3\xA9"), QStringLiteral("caf\u00E9"));
    EXPECT_EQ(decodeDetectingUtf8("caf\xE9"), QStringLiteral("caf\u00E9"));
}

TEST(TextPieces, ReadFileBytes) {
    testing_support::UserFolders folders;
    const QString root = folders.root();
    const QByteArray big(200000, 'q');
    for (const QByteArray& bytes : {QByteArray(), QByteArray("one line\r\n"), big}) {
        QFile f(root + "/read.bin");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        // Old content must be replaced, even when the file is empty.
        QByteArray got = "stale";
        QString error;
        EXPECT_TRUE(readFileBytes(root + "/read.bin", got, &error)) << error.toStdString();
        EXPECT_EQ(got, bytes);
    }
    QByteArray got;
    QString error;
    EXPECT_FALSE(readFileBytes(root + "/missing.bin", got, &error));
    EXPECT_FALSE(error.isEmpty());
    // Cleared so that the message for the missing file cannot stand in for the folder's.
    error.clear();
    // On Linux a folder can be opened for reading and fails only when read, so a successful open
    // is not enough.
    ASSERT_TRUE(QDir().mkpath(root + "/folder"));
    EXPECT_FALSE(readFileBytes(root + "/folder", got, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(readTextFile(root + "/folder").ok);
}
