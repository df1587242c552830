#pragma once
#include "common/Services.h"
#include <QListWidget>
#include <functional>

namespace quorrel {

// The folder list: the open folder's ancestors from its volume root down, the
// open folder itself, then its sub-folders. A double click (or Enter) opens an
// entry. Setting the path to another folder announces the change.
// Before the user leaves the open folder (a mouse press on the list, Enter) the
// leave check is asked; when it says no, the press or the key does nothing.
class FolderListWidget : public QListWidget {
    Q_OBJECT
public:
    explicit FolderListWidget(const common::Services& services, QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Opens the folder; emits pathChanged when it differs from the open one.
    void setPath(const QString& path);
    // Re-reads the sub-folders of the open folder.
    void refresh();
    // Number of sub-folders of the open folder.
    int subfolderCount() const { return m_subfolders; }
    // The folder an entry stands for.
    QString entryPath(int row) const;
    // true when the user may leave the open folder
    void setLeaveCheck(std::function<bool()> check) { m_leaveCheck = std::move(check); }

Q_SIGNALS:
    void pathChanged(const QString& path);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openRow(int row);
    bool mayLeave();

    const common::Services& m_services;
    QString m_path;
    int m_subfolders = 0;
    std::function<bool()> m_leaveCheck;
    bool m_staying = false; // the last press was refused: its double click opens nothing
};

} // namespace quorrel
