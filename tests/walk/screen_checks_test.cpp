// The walk's screen checks on small hand-made screens: each fault is found where it is, and a
// sound screen laid out by Qt gives no finding at all.

#include "screen_checks.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

using walk::finding;

const QRect big_area(0, 0, 1600, 1000);

std::vector<finding> checked(QWidget& screen, const QRect& area = big_area) {
    screen.show();
    return walk::check_screen(&screen, &screen, area);
}

int count(const std::vector<finding>& out, const QString& check) {
    int n = 0;
    for (const finding& f : out) n += f.check == check;
    return n;
}

QString all(const std::vector<finding>& out) {
    QString s;
    for (const finding& f : out) s += f.check + QStringLiteral(": ") + f.detail + QLatin1Char('\n');
    return s;
}

// A screen laid out by Qt's layouts at its own size: nothing to find.
std::unique_ptr<QDialog> sound_screen() {
    auto d = std::make_unique<QDialog>();
    d->setWindowTitle(QStringLiteral("تعريف شركت"));
    d->setLayoutDirection(Qt::RightToLeft);
    auto* tabs = new QTabWidget(d.get());
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    form->addRow(QStringLiteral("نام شركت"), new QLineEdit);
    auto* combo = new QComboBox;
    combo->setEditable(true);
    combo->addItems({QStringLiteral("يک"), QStringLiteral("دو")});
    form->addRow(QStringLiteral("نوع"), combo);
    form->addRow(QString(), new QCheckBox(QStringLiteral("غير فعال")));
    auto* grid = new QTableWidget(3, 2);
    grid->setHorizontalHeaderLabels({QStringLiteral("كد"), QStringLiteral("نام")});
    form->addRow(grid);
    tabs->addTab(page, QStringLiteral("ورود اطلاعات"));
    tabs->addTab(new QWidget, QStringLiteral("ليست"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(new QPushButton(QStringLiteral("ذخيره")));
    buttons->addWidget(new QPushButton(QStringLiteral("خروج")));
    auto* v = new QVBoxLayout(d.get());
    v->addWidget(tabs);
    v->addLayout(buttons);
    d->adjustSize();
    d->move(100, 100);
    return d;
}

TEST(screen_checks, a_sound_screen_has_no_finding) {
    auto d = sound_screen();
    const auto out = checked(*d);
    EXPECT_TRUE(out.empty()) << all(out).toStdString();
}

TEST(screen_checks, a_screen_past_the_work_area_is_outside) {
    auto d = sound_screen();
    d->move(1500, 100);
    const auto out = checked(*d);
    EXPECT_EQ(count(out, QStringLiteral("outside")), 1) << all(out).toStdString();
}

TEST(screen_checks, fixed_geometry_faults_are_found) {
    QDialog d;
    d.setWindowTitle(QStringLiteral("تنظيمات"));
    d.resize(300, 200);
    d.move(10, 10);
    // Two boxes on top of each other.
    auto* a = new QLineEdit(&d);
    a->setGeometry(10, 10, 120, 24);
    auto* b = new QLineEdit(&d);
    b->setGeometry(100, 20, 120, 24);
    // A button below the window's edge.
    auto* save = new QPushButton(QStringLiteral("ذخيره"), &d);
    save->setObjectName(QStringLiteral("save"));
    save->setGeometry(10, 190, 80, 26);
    // A label far too narrow and too low for its text.
    auto* label = new QLabel(QStringLiteral("محاسبه مجدد آخرين قيمت خريد"), &d);
    label->setObjectName(QStringLiteral("narrow"));
    label->setGeometry(10, 60, 30, 6);
    // A squashed box.
    auto* low = new QLineEdit(&d);
    low->setObjectName(QStringLiteral("low"));
    low->setGeometry(10, 100, 120, 8);
    // A button narrower than its caption.
    auto* wide = new QPushButton(QStringLiteral("حذف کليه اعتبارات تاييد شده"), &d);
    wide->setObjectName(QStringLiteral("wide"));
    wide->setGeometry(10, 130, 40, 26);
    // Totals of a report grid side by side and one over the other, sharing their one-pixel seams
    // by design; two that share more overlap.
    auto* totals = new QWidget(&d);
    totals->setObjectName(QStringLiteral("totals1"));
    totals->setGeometry(150, 60, 140, 60);
    for (const QRect& r : {QRect(0, 1, 41, 20), QRect(40, 1, 41, 20), QRect(0, 20, 41, 20), QRect(80, 40, 41, 20),
                           QRect(90, 40, 41, 20)}) {
        auto* total = new QLabel(QStringLiteral("0"), totals);
        total->setObjectName(QStringLiteral("sum_%1_%2").arg(r.x()).arg(r.y()));
        total->setGeometry(r);
    }
    const auto out = checked(d);
    EXPECT_EQ(count(out, QStringLiteral("overlap")), 2) << all(out).toStdString();
    EXPECT_EQ(count(out, QStringLiteral("cut")), 1) << all(out).toStdString();
    EXPECT_GE(count(out, QStringLiteral("text-wide")), 2) << all(out).toStdString();
    EXPECT_GE(count(out, QStringLiteral("text-tall")), 2) << all(out).toStdString();
    EXPECT_EQ(count(out, QStringLiteral("outside")), 0);
}

TEST(screen_checks, captions_that_are_empty_or_latin_are_found) {
    QDialog d;
    d.setWindowTitle(QStringLiteral("sale_setup"));
    auto* v = new QVBoxLayout(&d);
    auto* command = new QToolButton;
    command->setObjectName(QStringLiteral("Command1"));
    command->setText(QStringLiteral("Command1"));
    v->addWidget(command);
    auto* tip = new QPushButton(QStringLiteral("تکرار"));
    tip->setToolTip(QStringLiteral("Synchronize"));
    v->addWidget(tip);
    v->addWidget(new QPushButton);  // neither text nor picture
    auto* grid = new QTableWidget(1, 1);
    grid->setHorizontalHeaderLabels({QStringLiteral("number")});
    v->addWidget(grid);
    // A list of the program's own words (not editable) is checked entry by entry; the stored
    // method names FIFO and LIFO stay as they are stored.
    auto* list = new QComboBox;
    list->addItems({QStringLiteral("ميانگين"), QStringLiteral("FIFO"), QStringLiteral("LIFO"), QStringLiteral("Average")});
    v->addWidget(list);
    auto* typed = new QComboBox;
    typed->setEditable(true);
    typed->addItem(QStringLiteral("/home/data"));
    v->addWidget(typed);
    // Mixed texts and plain numbers are not Latin captions.
    v->addWidget(new QLabel(QStringLiteral("فايل Excel")));
    v->addWidget(new QLabel(QStringLiteral("1405")));
    // Captions the system itself gives in Latin letters, and paths, are shown as they are.
    v->addWidget(new QLabel(QStringLiteral("Web Service")));
    v->addWidget(new QLabel(QStringLiteral("/home/data/backup")));
    d.adjustSize();
    d.move(10, 10);
    const auto out = checked(d);
    EXPECT_EQ(count(out, QStringLiteral("caption-latin")), 5) << all(out).toStdString();
    EXPECT_EQ(count(out, QStringLiteral("caption-empty")), 1) << all(out).toStdString();
}

TEST(screen_checks, controls_of_a_scrolled_page_are_not_cut_by_its_viewport) {
    QDialog d;
    d.setWindowTitle(QStringLiteral("اشخاص"));
    auto* area = new QScrollArea(&d);
    auto* page = new QWidget;
    auto* form = new QVBoxLayout(page);
    for (int i = 0; i < 30; ++i) form->addWidget(new QLineEdit);
    area->setWidget(page);
    area->setWidgetResizable(true);
    (new QVBoxLayout(&d))->addWidget(area);
    d.resize(300, 200);
    d.move(10, 10);
    const auto out = checked(d);
    EXPECT_TRUE(out.empty()) << all(out).toStdString();
}

TEST(screen_checks, latin_captions_are_told_apart) {
    EXPECT_TRUE(walk::is_latin_caption(QStringLiteral("Command1")));
    EXPECT_TRUE(walk::is_latin_caption(QStringLiteral("zavlin")));
    EXPECT_FALSE(walk::is_latin_caption(QStringLiteral("ذخيره")));
    EXPECT_FALSE(walk::is_latin_caption(QStringLiteral("قيل از خروج backup بگيريد")));
    EXPECT_FALSE(walk::is_latin_caption(QStringLiteral("12,500")));
    EXPECT_FALSE(walk::is_latin_caption(QString()));
}

}  // namespace

// A child window smaller than the least size of its screen cuts the screen, and with it the
// labels along its edges: the walk reports it.
TEST(screen_checks, a_screen_larger_than_its_child_window_is_cut) {
    QMdiArea area;
    area.resize(1200, 800);
    auto* screen = new QWidget;
    screen->setWindowTitle(QStringLiteral("فاكتور خريد"));
    auto* row = new QHBoxLayout(screen);
    auto* label = new QLabel(QStringLiteral("سريال فاكتور"), screen);
    row->addWidget(label);
    screen->setMinimumSize(900, 300);
    QMdiSubWindow* sub = area.addSubWindow(screen);
    area.show();
    sub->show();
    sub->resize(950, 400);
    EXPECT_EQ(count(walk::check_screen(sub, screen, QRect(QPoint(0, 0), QSize(4000, 4000))), QStringLiteral("cut")), 0);
    sub->setMinimumSize(0, 0);
    screen->resize(900, 300);
    sub->setFixedSize(600, 200);
    screen->resize(900, 300);  // the screen keeps its least size inside the narrower window
    const auto out = walk::check_screen(sub, screen, QRect(QPoint(0, 0), QSize(4000, 4000)));
    EXPECT_EQ(count(out, QStringLiteral("cut")), 1) << all(out).toStdString();
}

TEST(toolbar_check, controls_behind_the_extension_count_as_reached_until_it_opens_clipped) {
    for (const bool fixed : {false, true}) {
        QMainWindow window;
        window.setAnimated(false);
        auto* bar = window.addToolBar(QStringLiteral("bar"));
        bar->setMovable(false);
        for (int i = 0; i < 30; ++i) {
            auto* b = new QToolButton(bar);
            b->setObjectName(QStringLiteral("b%1").arg(i));
            b->setFixedSize(40, 30);
            bar->addWidget(b);
        }
        // A button hidden through its toolbar entry is not counted.
        bar->actions().constFirst()->setVisible(false);
        // A toolbar held to its closed height clips the rows its extension opens.
        if (fixed) bar->setFixedHeight(bar->sizeHint().height());
        window.resize(400, 300);
        window.show();
        QApplication::processEvents();
        auto* ext = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
        ASSERT_TRUE(ext && ext->isVisible());
        EXPECT_TRUE(walk::check_toolbar(bar, &window).empty()) << fixed;
        ext->click();
        QApplication::processEvents();
        const std::vector<finding> open = walk::check_toolbar(bar, &window);
        EXPECT_EQ(count(open, QStringLiteral("toolbar-unreachable")), fixed ? 1 : 0);
        if (fixed && !open.empty()) {
            EXPECT_TRUE(open.front().detail.contains(QStringLiteral("b29"))) << open.front().detail.toStdString();
        }
    }
}
