#pragma once
#include "common/Services.h"
#include <QListWidget>

namespace quorrel {

// The folder list: the open folder's ancestors from its volume root down, the
// open folder itself, then its sub-folders. A double click (or Enter) opens an
// entry. Setting the path to another folder announces the change.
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

Q_SIGNALS:
    void pathChanged(const QString& path);
    void mousePressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openRow(int row);

    const common::Services& m_services;
    QString m_path;
    int m_subfolders = 0;
};

} // namespace quorrel
