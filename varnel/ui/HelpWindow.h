#pragma once
#include <QWidget>

class QTextBrowser;

namespace varnel {

// The help: Varnel's manual page, shipped in the "manual" folder beside the
// program, in a browser that fills the window. Links to outside pages open in
// the desktop's web browser.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // <program folder>/manual/varnel_help.htm
    static QString helpPagePath();

    // Sizes the window to the screen, shows it and loads the help page.
    void showHelp();
    // The same with another page; a page that cannot be found is said so in the window.
    void showPage(const QString& path);

    QTextBrowser* browser() const { return m_browser; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fitToScreen();

    QTextBrowser* m_browser;
};

} // namespace varnel
