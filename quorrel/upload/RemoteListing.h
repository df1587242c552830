#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// What a server's folder listing says of its entries. Servers answer MLSD
// with machine-readable facts; older ones only LIST, whose lines copy
// `ls -l` (or, on a few, the DOS form), as SFTP servers do for their long names.
namespace quorrel {

struct RemoteEntry {
    QString name;
    bool folder = false;
    qint64 size = -1; // -1: not given
};
using RemoteListing = QList<RemoteEntry>;

// One line of an MLSD answer ("type=file;size=12;modify=...; name").
std::optional<RemoteEntry> parseMlsdLine(const QByteArray& line);
// One line of a LIST answer or an SFTP long name: "-rw-r--r-- 1 o g 12 Dec 17 12:00 name",
// or "12-17-26  10:00AM  12 name" / "... <DIR> name".
std::optional<RemoteEntry> parseListLine(const QByteArray& line);
// A whole answer, names decoded as UTF-8; "." and ".." and lines that are no entry left out.
RemoteListing parseListing(const QByteArray& body, bool mlsd);

} // namespace quorrel
