#pragma once
#include <QDialog>

namespace varnel {

// "About Varnel": the version, what the program is for and where to send ideas.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // "Varnel ver. " and the version
    static QString titleText();
    // the paragraphs about the program and the contact, separated by empty lines
    static QString infoText();

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace varnel
