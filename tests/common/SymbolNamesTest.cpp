#include "common/ui/SymbolNames.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString spokenName(QWidget* w) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

} // namespace

// A window as every real one is, with a layout among its children: its symbol
// buttons say their tooltips and follow a new one, also when named twice; a
// button with words keeps its caption.
TEST(SymbolNames, SymbolButtonsSayTheirTooltipsAndFollowThem) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* up = new QPushButton(QStringLiteral("\u25B2"));
    up->setToolTip(QStringLiteral("  Move the selected block up "));
    auto* words = new QPushButton(QStringLiteral("&Sort"));
    words->setToolTip(QStringLiteral(" Sort the list "));
    row->addWidget(up);
    row->addWidget(words);

    common::nameSymbolControls(&window);
    common::nameSymbolControls(&window);
    EXPECT_EQ(spokenName(up), QStringLiteral("Move the selected block up"));
    EXPECT_EQ(spokenName(words), QStringLiteral("Sort"));
    EXPECT_EQ(up->toolTip(), QStringLiteral("  Move the selected block up "));

    up->setToolTip(QStringLiteral(" Move it to the top "));
    EXPECT_EQ(spokenName(up), QStringLiteral("Move it to the top"));
}
