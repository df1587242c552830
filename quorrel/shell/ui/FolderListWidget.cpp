/*
 * Shows the open folder as an indented chain of ancestors followed by its sub-folders, and lets
 * the user move by double click or Enter. Both ways end in openRow, which reads the path stored in
 * the entry and calls setPath; that rebuilds the list and then emits pathChanged.
 */
#include "quorrel/shell/ui/FolderListWidget.h"

#include "common/Platform.h"
#include "quorrel/shell/FolderRules.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QStyle>

namespace quorrel {
namespace {
// Holds an entry's full path, since its visible text is only an indented name.
constexpr int PathRole = Qt::UserRole + 1;
} // namespace

FolderListWidget::FolderListWidget(const common::Services& services, QWidget* parent)
    : QListWidget(parent), m_services(services) {
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { openRow(row(item)); });
}

void FolderListWidget::setPath(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    // Compared after cleaning, so /data/a/ and /data/a count as the same folder and cause no
    // rebuild or signal.
    if (clean == m_path)
        return;
    m_path = clean;
    refresh();
    Q_EMIT pathChanged(m_path);
}

void FolderListWidget::refresh() {
    clear();
    if (m_path.isEmpty())
        return;
    const QIcon openIcon = QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon);

    // ancestors from the volume root down to the open folder
    QString root = m_services.volumeOf(m_path).root;
    QStringList chain{root};
    QString rest = m_path.mid(root.size());
    QString walk = root;
    // With root / and path /data/a the chain becomes /, /data, /data/a. The slash test avoids
    // //data after a root that already ends in one. Depth ends at 3, so sub-folders are indented
    // by 6 spaces and row 2, the open folder, is made current.
    for (const QString& part : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walk = walk.endsWith(QLatin1Char('/')) ? walk + part : walk + QLatin1Char('/') + part;
        chain << walk;
    }
    int depth = 0;
    for (const QString& p : chain) {
        const QString name = depth == 0 ? p : p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
        auto* item = new QListWidgetItem(openIcon, QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(PathRole, p);
        ++depth;
    }
    setCurrentRow(int(chain.size()) - 1);

    const QStringList subs = listSubfolders(m_path);
    m_subfolders = int(subs.size());
    const QString indent(depth * 2, QLatin1Char(' '));
    const QString prefix = m_path.endsWith(QLatin1Char('/')) ? m_path : m_path + QLatin1Char('/');
    for (const QString& s : subs) {
        auto* item = new QListWidgetItem(closedIcon, indent + s, this);
        item->setData(PathRole, prefix + s);
    }
}

QString FolderListWidget::entryPath(int r) const {
    // A row outside the list, such as -1 when nothing is current, has no item and gives an empty
    // path, which openRow ignores.
    const QListWidgetItem* it = item(r);
    return it ? it->data(PathRole).toString() : QString();
}

void FolderListWidget::openRow(int r) {
    const QString p = entryPath(r);
    if (!p.isEmpty())
        setPath(p);
}

bool FolderListWidget::mayLeave() {
    // Without a check installed the user may always leave.
    return !m_leaveCheck || m_leaveCheck();
}

void FolderListWidget::mousePressEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click as a double-click event, so the answer is
    // kept for that handler and the check is asked once, not twice.
    m_staying = !mayLeave();
    if (m_staying) {
        event->accept();
        return;
    }
    QListWidget::mousePressEvent(event);
}

void FolderListWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_staying) {
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
}

void FolderListWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (mayLeave())
            openRow(currentRow());
        return;
    }
    QListWidget::keyPressEvent(event);
}

} // namespace quorrel
