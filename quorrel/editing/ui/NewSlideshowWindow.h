#pragma once
#include <QDialog>
#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorrel {
class PathLabel;
class QuorrelState;

// " New Slideshow" (frmNew): a title makes a folder below the site's
// "slideshow" folder, the pictures are imported into it, and the first
// script is made. The three steps go in order; Exit leaves at any time and
// what was made stays. Modeless, so that the main window's renaming buttons
// can be used between the import and the script.
class NewSlideshowWindow : public QDialog {
    Q_OBJECT
public:
    // showFolder: points the main window at a folder; true when it shows it then
    NewSlideshowWindow(QuorrelState& state, const QString& folder,
                       std::function<bool(const QString&)> showFolder, QWidget* parent = nullptr);
    ~NewSlideshowWindow() override;

    enum Action { CreateFolder, ImportImages, CreateJavaScript, Exit };
    QPushButton* action(Action a) const { return m_actions[size_t(a)]; }
    QLineEdit* titleBox() const { return m_title; }
    QLabel* targetLabel() const;
    QLabel* statusLabel() const { return m_status; }
    QString target() const { return m_target; }

    // The window that is open, if any: one new slideshow at a time.
    static NewSlideshowWindow* shown();

Q_SIGNALS:
    // the main window's "Correct Illegal File Names" and "Change File Name"
    void renameButtonsWanted(bool enabled);
    // the first script is written: the slideshow can be read in
    void slideshowMade(const QString& folder);

public Q_SLOTS:
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void titleEdited();
    void createFolder();
    void importImages();
    void createJavaScript();
    void setStatus(const QString& text);
    void showTarget(bool inUse);
    void fitSize();

    QuorrelState& m_state;
    QString m_folder; // where the new folder goes, ending in "/"
    std::function<bool(const QString&)> m_showFolder;
    QString m_target;
    bool m_closed = false;

    QLineEdit* m_title = nullptr;
    PathLabel* m_targetLabel = nullptr;
    QLabel* m_status = nullptr;
    std::array<QPushButton*, 4> m_actions{};
};

} // namespace quorrel
