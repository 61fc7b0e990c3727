#include <gtest/gtest.h>

#include <QAbstractItemView>

#include <QWheelEvent>

#include <QStyle>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QPalette>
#include <QPointer>
#include <QVBoxLayout>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include "../library/ui_test_support.h"
#include "../platform/io/xlsx_reader.h"
#include "fake_grid.h"
#include "library/session_state.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "scripted_prompts.h"
#include "shell/cmdi_background.h"
#include "platform/report/report_designer.h"
#include "shell/main_zavlin.h"
#include "shell/report/designer_report.h"
#include "library/print_layouts.h"
#include "shell/screen_registry.h"
#include "shell/shell_prompts.h"
#include "shell/shell_state.h"
#include "shell/toolbar_screen.h"

namespace {

// Catches the files the program hands to the desktop to open.
class opened_files : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};

class toolbar_buttons_test : public testing::Test {
protected:
    void SetUp() override {
        current_session() = session_state{};
        shell_session() = shell_state{};
        window = std::make_unique<main_zavlin>();
        auto p = std::make_unique<scripted_prompts>();
        prompts = p.get();
        window->set_prompts(std::move(p));
        window->prepare(home.path());
        window->show();
    }
    QTemporaryDir home;
    std::unique_ptr<main_zavlin> window;
    scripted_prompts* prompts = nullptr;
};

}  // namespace

TEST_F(toolbar_buttons_test, search_and_filter_ask_through_the_librarys_dialogs_and_esc_opens_them_again) {
    current_session().search_text.clear();
    dialog_prompts prompts(nullptr);
    search_answers answers;
    QStringList seen;
    // Esc closes the first dialog without an answer, so it opens again; OK then answers.
    on_next_modal([&](QWidget* w) {
        seen << w->objectName() + u'|' + w->windowTitle();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
        on_next_modal([&](QWidget* again) {
            seen << again->objectName();
            again->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("پيچ"));
            again->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        });
    });
    EXPECT_TRUE(prompts.ask_search(answers, false));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("find_string|جستجوي عبارت"), QStringLiteral("find_string")}));
    EXPECT_EQ(answers.text, QStringLiteral("پيچ"));
    // The filter dialog shows the last text again; its cancel ends the tool.
    QString shown;
    on_next_modal([&](QWidget* w) {
        shown = w->objectName() + u'|' + w->findChild<QLineEdit*>(QStringLiteral("Text1"))->text();
        w->findChild<QPushButton*>(QStringLiteral("anseraf"))->click();
    });
    EXPECT_FALSE(prompts.ask_search(answers, true));
    EXPECT_EQ(shown, QStringLiteral("filter_string|پيچ"));
}

TEST_F(toolbar_buttons_test, administration_buttons_check_their_rights_inside) {
    struct {
        void (main_zavlin::*act)();
        const char* right;
        const char* opens;
    } cases[] = {
        {&main_zavlin::update_databases, "MENU_AMKAN_UPDATEABLE", "update_database"},
        {&main_zavlin::open_dashboard, "MENU_AMKAN_DASHBORD", "hasab_dashbord"},
    };
    for (const auto& c : cases) {
        current_session().rights.clear();
        const int notices = prompts->notices.size();
        (window.get()->*c.act)();
        EXPECT_EQ(prompts->notices.size(), notices + 1) << c.right;
        EXPECT_EQ(prompts->notices.last(), QStringLiteral(" امکان دسترسي نداريد "));
        EXPECT_EQ(window->active_screen(), nullptr);
        current_session().rights = {QString::fromLatin1(c.right)};
        (window.get()->*c.act)();
        EXPECT_EQ(window->active_screen_name(), QString::fromLatin1(c.opens));
        window->mdi_area()->closeAllSubWindows();
    }
    current_session().rights.clear();
    window->send_to_persons(main_zavlin::message_kind::sms);
    EXPECT_EQ(prompts->notices.last(), QStringLiteral(" امکان دسترسي نداريد "));
    EXPECT_TRUE(prompts->questions.isEmpty());
}

TEST_F(toolbar_buttons_test, help_open_screens_list_and_contract_picker) {
    // The help button opens the built help screen modally, on the topic it names in the session.
    // Without a session connection the help screen first says that no help is installed; every
    // modal window is closed until the help screen itself has been.
    QStringList shown;
    QString topic;
    std::function<void(QWidget*)> closer = [&](QWidget* w) {
        shown << w->objectName();
        if (w->objectName() == QLatin1String("help_system")) topic = current_session().help_name;
        w->close();
        if (w->objectName() != QLatin1String("help_system")) on_next_modal(closer);
    };
    on_next_modal(closer);
    window->show_help();
    EXPECT_TRUE(shown.contains("help_system")) << shown.join(",").toStdString();
    EXPECT_EQ(topic, QStringLiteral("main"));
    EXPECT_EQ(shell_session().help_name, QStringLiteral("main"));
    EXPECT_EQ(shell_session().help_caption, QStringLiteral("راهنماي عمومي سيستم"));
    EXPECT_TRUE(window->mdi_area()->subWindowList().isEmpty());

    screen_registry::add("sale_sanad", [](QWidget*) {
        auto* w = new QWidget;
        w->setObjectName("sale_sanad");
        w->setWindowTitle(QStringLiteral("فاكتور فروش"));
        auto* box = new QLineEdit(w);
        box->setObjectName("mgharar");
        // A contract list typed into: the focus is in its own box.
        auto* list = new QComboBox(w);
        list->setEditable(true);
        list->setObjectName("gharar_list1");
        auto* lay = new QVBoxLayout(w);
        lay->addWidget(box);
        lay->addWidget(list);
        return w;
    });
    // The contracts list hands back a number through the session; its list, marked to show its
    // position, writes the current row into the main window's record boxes while it is open.
    screen_registry::add("hasab_gharar", [](QWidget*) {
        auto* d = new QDialog;
        auto* g = new widgets::data_grid(d);
        g->set_shows_position(true);
        QTimer::singleShot(0, d, [d, g] {
            g->fill(db::row_set({QStringLiteral("number")}, {{QStringLiteral("1402-16")}, {QStringLiteral("1402-17")}}));
            g->set_current(1, QStringLiteral("number"));
            shell_session().chosen_gharar_number = QStringLiteral(" 1402-17 ");
            d->accept();
        });
        return d;
    });
    QWidget* invoice = window->open_screen("sale_sanad", menu_kind::child);
    window->open_screen("sale_return_old", menu_kind::child);
    window->open_screen("sale_sanad", menu_kind::child);
    shown.clear();
    on_next_modal(closer);
    window->show_help();
    EXPECT_EQ(topic, QStringLiteral("sale_sanad"));
    EXPECT_EQ(shell_session().help_name, QStringLiteral("sale_sanad"));
    EXPECT_EQ(current_session().help_name, QStringLiteral("sale_sanad"));
    QApplication::processEvents();

    window->refill_open_screens();
    auto* list = qobject_cast<QComboBox*>(window->toolbar_control("list_form"));
    ASSERT_GE(list->count(), 2);
    // Each entry shows the screen's caption and its name, separated by a tab; its name is the
    // entry's data. A closed window is no longer listed.
    EXPECT_EQ(list->itemText(0), QStringLiteral("فاكتور فروش\tsale_sanad"));
    EXPECT_EQ(list->itemData(0).toString(), QStringLiteral("sale_sanad"));
    for (int i = 0; i < list->count(); ++i) EXPECT_NE(list->itemData(i).toString(), QStringLiteral("help_system"));
    window->open_screen("sale_return_old", menu_kind::child);
    window->choose_open_screen(0);
    EXPECT_EQ(window->active_screen_name(), QStringLiteral("sale_sanad"));

    auto* box = invoice->findChild<QLineEdit*>("mgharar");
    box->setFocus();
    window->pick_contract();
    EXPECT_EQ(box->text(), QStringLiteral("1402-17"));
    EXPECT_TRUE(shell_session().chosen_gharar_number.isEmpty());
    auto* contracts = invoice->findChild<QComboBox*>("gharar_list1");
    for (QWidget* focus : {static_cast<QWidget*>(contracts), static_cast<QWidget*>(contracts->lineEdit())}) {
        contracts->setEditText(QString());
        focus->setFocus();
        window->pick_contract();
        EXPECT_EQ(contracts->currentText(), QStringLiteral("1402-17"));
    }
    EXPECT_EQ(qobject_cast<QLineEdit*>(window->toolbar_control("rec_count"))->text(), QStringLiteral("2"));
    EXPECT_EQ(qobject_cast<QLineEdit*>(window->toolbar_control("rec_no"))->text(), QStringLiteral("2"));
    screen_registry::remove("sale_sanad");
    screen_registry::remove("hasab_gharar");
}

// The export list runs its entry on a pick only: a wheel turn over it, focused, picks nothing.
TEST_F(toolbar_buttons_test, the_wheel_over_the_export_list_runs_no_export) {
    auto* list = qobject_cast<QComboBox*>(window->toolbar_control("report_export"));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 1);
    list->setCurrentIndex(0);
    list->setFocus();
    int activated = 0;
    QObject::connect(list, &QComboBox::activated, [&] { ++activated; });
    const auto questions = prompts->questions.size();
    for (const int turn : {-120, 120, -120}) {
        QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, turn), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list, &wheel);
    }
    EXPECT_EQ(activated, 0);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(prompts->questions.size(), questions);
}

// The open-screens list names every loaded screen, hidden ones too, and no window that is being
// closed; a hidden one chosen from it stays hidden.
TEST_F(toolbar_buttons_test, open_screens_list_names_hidden_screens_and_not_closed_ones) {
    for (const char* name : {"sale_book_bazar", "sale_list", "sale_turn"})
        screen_registry::add(name, [](QWidget*) { return new QWidget; });
    QWidget* hidden = window->open_screen("sale_book_bazar", menu_kind::child);
    QWidget* closed_by_itself = window->open_screen("sale_list", menu_kind::child);
    window->open_screen("sale_turn", menu_kind::child);
    for (QMdiSubWindow* s : window->mdi_area()->subWindowList())
        if (s->widget() == hidden) s->hide();
    closed_by_itself->close();
    window->refill_open_screens();
    auto* list = qobject_cast<QComboBox*>(window->toolbar_control("list_form"));
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->itemData(i).toString();
    EXPECT_EQ(names, (QStringList{"sale_book_bazar", "sale_turn"})) << names.join(u' ').toStdString();
    // A letter in the open list, or the wheel over the combo, brings no screen to the front.
    int activated = 0;
    QObject::connect(list, &QComboBox::activated, [&] { ++activated; });
    QKeyEvent letter(QEvent::KeyPress, Qt::Key_S, Qt::NoModifier, QStringLiteral("s"));
    QApplication::sendEvent(list->view(), &letter);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(list->view(), &enter);
    QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    EXPECT_EQ(activated, 0);
    window->choose_open_screen(0);
    EXPECT_EQ(window->active_screen_name(), QStringLiteral("sale_turn"));
    EXPECT_FALSE(hidden->isVisible());
    // A window closed through its frame is no longer listed either.
    window->mdi_area()->activeSubWindow()->close();
    window->refill_open_screens();
    names.clear();
    for (int i = 0; i < list->count(); ++i) names << list->itemData(i).toString();
    EXPECT_EQ(names, QStringList{"sale_book_bazar"}) << names.join(u' ').toStdString();
    for (const char* name : {"sale_book_bazar", "sale_list", "sale_turn"}) screen_registry::remove(name);
}

// The chart dialog's two lists show the grid's captions under the heads "انتخاب سطر" and
// "انتخاب ستون", with no label beside them, and hand back the chosen columns' indexes.
TEST_F(toolbar_buttons_test, chart_dialog_lists_head_the_captions_and_give_the_chosen_columns) {
    std::vector<QString> captions(101);
    captions[0] = QStringLiteral("نام");
    captions[2] = QStringLiteral("مانده");
    captions[3] = QStringLiteral("شهر");
    dialog_prompts dialogs(window.get());
    QStringList heads, labels;
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        for (const char* name : {"rows", "cols"}) {
            auto* list = d->findChild<widgets::lookup_combo*>(name);
            ASSERT_NE(list, nullptr) << name;
            EXPECT_EQ(list->count(), 3) << name;
            auto* view = qobject_cast<QTableView*>(list->view());
            ASSERT_NE(view, nullptr) << name;
            heads << view->model()->headerData(0, Qt::Horizontal).toString();
            EXPECT_TRUE(view->isColumnHidden(1) || view->columnWidth(1) == 0) << name;
        }
        for (QLabel* l : d->findChildren<QLabel*>())
            if (l->objectName() != QStringLiteral("label")) labels << l->text();
        d->findChild<widgets::lookup_combo*>("rows")->set_position(2);
        d->findChild<widgets::lookup_combo*>("cols")->set_position(1);
        d->accept();
    });
    const auto req = dialogs.ask_chart(captions, QStringLiteral("نمودار"));
    EXPECT_EQ(heads, (QStringList{QStringLiteral("انتخاب سطر"), QStringLiteral("انتخاب ستون")}));
    EXPECT_FALSE(labels.contains(QStringLiteral("انتخاب سطر")) || labels.contains(QStringLiteral("انتخاب ستون")))
        << labels.join(u'|').toStdString();
    ASSERT_TRUE(req.has_value());
    EXPECT_EQ(req->label_column, 3);
    EXPECT_EQ(req->value_column, 2);
    EXPECT_EQ(req->value_caption, QStringLiteral("مانده"));
}

TEST_F(toolbar_buttons_test, chart_of_two_grid_columns) {
    screen_registry::add("sale_turn_part", [](QWidget*) {
        auto* w = new QWidget;
        w->setObjectName("sale_turn_part");
        w->setWindowTitle(QStringLiteral("فروش دوره اي كالاها"));
        auto* g = new widgets::data_grid(w);
        g->setObjectName("SSDBGrid1");
        g->fill(persian_rows());
        auto* lay = new QVBoxLayout(w);
        lay->addWidget(g);
        return w;
    });
    QWidget* screen = window->open_screen("sale_turn_part", menu_kind::child);
    screen->findChild<widgets::data_grid*>("SSDBGrid1")->setFocus();
    chart_request same;
    same.label_column = 1;
    same.value_column = 1;
    prompts->chart = same;
    window->chart_grid();
    EXPECT_EQ(prompts->messages.last(), QStringLiteral(" لطفا سطر و ستون را صحيح انتخاب نماييد ... "));
    EXPECT_EQ(shell_session().chart_captions[3], QStringLiteral("city"));
    EXPECT_EQ(prompts->chart_title_offered, QStringLiteral("فروش دوره اي كالاها"));

    chart_request ok;
    ok.label_column = 0;
    ok.value_column = 1;
    ok.row_limit = 3;
    ok.title = QStringLiteral("نمودار");
    ok.value_caption = QStringLiteral("mandeh");
    prompts->chart = ok;
    // The confirmed dialog opens the workbook at once: no window of the program comes between.
    const int children = window->findChild<QMdiArea*>()->subWindowList().size();
    opened_files opened;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    window->chart_grid();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(window->findChild<QMdiArea*>()->subWindowList().size(), children);
    ASSERT_EQ(opened.urls.size(), 1);
    const QString path = opened.urls[0].toLocalFile();
    // A file of its own in the temporary folder, for the user alone, never in the export folder.
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(QFileInfo(path).suffix(), QStringLiteral("xlsx"));
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
    const auto cells = test_xlsx::cells(path);
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("A2")), QStringLiteral("mandeh"));
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("B1")), QStringLiteral("احمدی علی آقای'"));
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("C2")), QStringLiteral("-250"));
    EXPECT_EQ(test_xlsx::value(cells, QStringLiteral("E2")), QString());  // three rows only
    // A second chart gets a file of its own.
    opened.urls.clear();
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");
    window->chart_grid();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_NE(opened.urls[0].toLocalFile(), path);
    EXPECT_TRUE(QFileInfo::exists(path));
    screen_registry::remove("sale_turn_part");
}

TEST(cmdi_background, gradient_bands_and_picture_positions) {
    const auto bands = CMdiBackground::band_colours(QColor(255, 0, 0), QColor(0, 0, 255));
    ASSERT_EQ(bands.size(), 64u);
    EXPECT_EQ(bands.front(), QColor(255, 0, 0));
    EXPECT_EQ(bands.back(), QColor(255 - 63 * 3, 0, 63 * 3));  // nearly blue: steps of (first - last) / 64

    QMdiArea area;
    area.resize(300, 200);
    area.show();
    CMdiBackground bg;
    bg.set_Client(&area);
    bg.set_AutoRefresh(true);
    QPixmap picture(40, 20);
    picture.fill(Qt::green);
    bg.set_Color(0, 0x000000);
    bg.set_Graphic(picture);
    bg.set_GraphicPosition(1);
    QImage img = bg.surface().toImage();
    const QSize s = img.size();
    // The surface is the inner size with room for a scroll bar each way.
    const int bar = area.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &area);
    EXPECT_EQ(s, area.viewport()->size() + QSize(bar, bar));
    EXPECT_EQ(img.pixelColor(s.width() / 2, s.height() / 2), QColor(Qt::green));
    EXPECT_EQ(img.pixelColor(1, 1), QColor(Qt::black));
    bg.set_GraphicPosition(2);
    img = bg.surface().toImage();
    EXPECT_EQ(img.pixelColor(s.width() - 1, s.height() - 1), QColor(Qt::green));  // the last partial tiles are covered
    bg.set_Color(7, 0xFFFFFF);  // an index other than 0 or 1 stores nothing
    EXPECT_EQ(bg.Color(7), QColor(0, 0, 0));
    EXPECT_EQ(bg.Color(0), QColor(Qt::black));
}

TEST(cmdi_background, the_system_colour_is_looked_up_at_each_painting) {
    const QPalette before = QApplication::palette();
    QMdiArea area;
    area.resize(200, 120);
    area.show();
    CMdiBackground bg;
    bg.set_Client(&area);
    bg.set_AutoRefresh(true);
    for (const QColor& theme : {QColor(10, 120, 30), QColor(200, 40, 90)}) {
        QPalette changed = before;
        changed.setColor(QPalette::Dark, theme);
        QApplication::setPalette(changed);  // the desktop's colours change while the program runs
        bg.Refresh();
        EXPECT_EQ(bg.Color(0), theme);
        EXPECT_EQ(bg.surface().toImage().pixelColor(1, 1), theme);
    }
    bg.set_Color(0, 0x000000);
    bg.set_Color(0, CMdiBackground::workspace_value);  // back to the system colour
    EXPECT_EQ(bg.surface().toImage().pixelColor(1, 1), QColor(200, 40, 90));
    QApplication::setPalette(before);
}

// A colour is a 32-bit value, red in the low byte; with the top bit set it names a system
// colour by its index. Both colours start as the work area's system colour.
TEST(cmdi_background, colours_are_values_with_red_low_and_system_colours_by_index) {
    CMdiBackground bg;
    EXPECT_EQ(bg.ColorValue(0), 0x8000000Cu);
    EXPECT_EQ(bg.ColorValue(1), 0x8000000Cu);
    const QPalette p = QApplication::palette();
    const std::vector<std::pair<quint32, QColor>> cases{
        {0x000000FF, QColor(255, 0, 0)},
        {0x0000FF00, QColor(0, 255, 0)},
        {0x00FF8040, QColor(0x40, 0x80, 0xFF)},
        {0x8000000C, p.color(QPalette::Dark)},
        {0x80000005, p.color(QPalette::Base)},
        {0x8000000F, p.color(QPalette::Button)},
    };
    for (const auto& [value, colour] : cases) {
        bg.set_Color(1, value);
        EXPECT_EQ(bg.ColorValue(1), value);
        EXPECT_EQ(bg.Color(1), colour) << Qt::hex << value;
    }
}

TEST_F(toolbar_buttons_test, print_shows_registered_layouts_with_their_screen) {
    QWidget* served = nullptr;
    print_layouts::add("SALE_BOJEH_REP", [&](QWidget* screen) { served = screen; });
    screen_registry::add("sale_bojeh", [](QWidget*) {
        auto* w = new QWidget;
        w->setObjectName("sale_bojeh");
        return w;
    });
    QWidget* screen = window->open_screen("sale_bojeh", menu_kind::child);
    window->print_active_screen();
    EXPECT_EQ(served, screen);
    EXPECT_TRUE(prompts->notices.isEmpty());
    screen_registry::remove("sale_bojeh");
}

TEST_F(toolbar_buttons_test, position_boxes_follow_a_marked_list_without_its_focus_and_ignore_others) {
    widgets::data_grid *found = nullptr, *other = nullptr, *quiet = nullptr;
    screen_registry::add("found_list", [&](QWidget*) {
        auto* w = new QWidget;
        w->setObjectName("found_list");
        auto* edit = new QLineEdit(w);
        found = new widgets::data_grid(w);
        other = new widgets::data_grid(w);
        found->set_shows_position(true);
        quiet = new widgets::data_grid(w);
        quiet->setProperty("position unshown", true);
        auto* v = new QVBoxLayout(w);
        for (QWidget* c : std::initializer_list<QWidget*>{edit, found, other, quiet}) v->addWidget(c);
        edit->setFocus();
        return w;
    });
    window->open_screen("found_list", menu_kind::child);
    QApplication::processEvents();
    const db::row_set rows({QStringLiteral("serial")}, {{1}, {2}, {3}});
    found->fill(rows);
    found->set_current(2, QStringLiteral("serial"));
    auto* count = qobject_cast<QLineEdit*>(window->toolbar_control("rec_count"));
    auto* no = qobject_cast<QLineEdit*>(window->toolbar_control("rec_no"));
    ASSERT_TRUE(count && no);
    EXPECT_EQ(count->text(), QStringLiteral("3"));
    EXPECT_EQ(no->text(), QStringLiteral("3"));
    other->fill(db::row_set({QStringLiteral("serial")}, {{7}, {8}}));
    other->set_current(1, QStringLiteral("serial"));
    EXPECT_EQ(count->text(), QStringLiteral("3"));  // an unmarked list moves the boxes only with the focus
    // Rows removed from the list show in the boxes at once.
    found->remove_row(0);
    QApplication::processEvents();
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    EXPECT_EQ(no->text(), QString::number(found->current_row() + 1));
    // The grid holding the focus: its rows chosen and deleted with the key show too.
    other->set_allow_delete(true);
    other->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    other->add_row({QStringLiteral("9")});
    QApplication::processEvents();
    EXPECT_EQ(count->text(), QStringLiteral("3"));
    emit other->verticalHeader()->sectionPressed(0);
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QCoreApplication::sendEvent(other, &del);
    ASSERT_EQ(other->row_count(), 2);
    QApplication::processEvents();
    EXPECT_EQ(count->text(), QStringLiteral("2"));
    // The marked list, once it had the focus and lost it to another grid of the window, still
    // moves the boxes when its rows change.
    found->setFocus();
    QApplication::processEvents();
    other->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), other);
    ASSERT_EQ(found->row_count(), 2);
    found->remove_row(0);
    QApplication::processEvents();
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    EXPECT_EQ(no->text(), QString::number(found->current_row() + 1));
    // A grid marked to show no position moves the boxes neither with the focus nor without it.
    quiet->fill(db::row_set({QStringLiteral("serial")}, {{4}, {5}, {6}, {7}}));
    quiet->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), quiet);
    quiet->set_current(3, QStringLiteral("serial"));
    QApplication::processEvents();
    EXPECT_EQ(count->text(), QStringLiteral("1"));
    EXPECT_EQ(no->text(), QString::number(found->current_row() + 1));
    screen_registry::remove("found_list");
}

TEST_F(toolbar_buttons_test, toolbar_grows_for_the_large_zoom_factors_only) {
    QWidget* box = window->toolbar_control("rec_count");
    QWidget* button = window->toolbar_control("search");
    const QSize box_before = box->sizeHint(), button_before = button->sizeHint();
    const qreal font_before = window->toolbar_control("report_export")->font().pointSizeF();
    auto* bar = window->findChild<QToolBar*>("SSPanel1");
    ASSERT_NE(bar, nullptr);
    const int bar_before = bar->sizeHint().height();
    current_session().zoom = 25;
    window->after_login();
    EXPECT_EQ(box->sizeHint(), box_before);
    current_session().zoom = 75;
    window->after_login();
    // The toolbar 1.3 times its designed height, grown once with its buttons, not again after them.
    EXPECT_EQ(bar->minimumHeight(), int(bar_before * 1.3));
    EXPECT_LE(bar->sizeHint().height(), int(bar_before * 1.3) + 2);
    EXPECT_EQ(box->width(), int(box_before.width() * 1.5));
    EXPECT_EQ(button->height(), int(button_before.height() * 1.3));
    EXPECT_EQ(window->toolbar_control("report_export")->font().pointSizeF(), font_before + 2);
}

TEST_F(toolbar_buttons_test, every_button_of_the_enlarged_toolbar_is_reachable_through_its_extension) {
    // The large zoom factor makes the buttons too many for the window: those that do not fit wait
    // behind the extension button, whose rows must open whole, not clipped to the height of the
    // closed toolbar nor below the opened one, at every width from the narrowest the program
    // allows up to the width at which all of them fit.
    window->setAnimated(false);
    current_session().zoom = 75;
    window->after_login();
    auto* bar = window->findChild<QToolBar*>("SSPanel1");
    ASSERT_NE(bar, nullptr);
    auto* ext = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
    ASSERT_NE(ext, nullptr);
    window->resize(1, 760);
    QApplication::processEvents();
    const int narrowest = window->width();
    ASSERT_GT(narrowest, 1);
    int widths = 0;
    for (int width = narrowest; width < 4000; width += 9) {
        window->resize(width, 760);
        QApplication::processEvents();
        if (!ext->isVisible()) break;
        SCOPED_TRACE(width);
        ++widths;
        ext->click();
        QApplication::processEvents();
        const QRect shown(bar->mapTo(window.get(), QPoint(0, 0)), bar->size());
        int reached = 0;
        for (QAction* a : bar->actions()) {
            QWidget* w = bar->widgetForAction(a);
            // The empty entry that ends the chain only makes room in the last row.
            if (!w || !a->isVisible() || w->objectName() == QLatin1String("toolbar_tail")) continue;
            const QRect box(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(w->isVisible() && shown.contains(box) && window->rect().contains(box))
                << w->objectName().toStdString() << " at " << box.x() << "," << box.y() << " (" << box.width() << "x"
                << box.height() << ") in " << shown.width()
                << "x" << shown.height();
            if (qobject_cast<QToolButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QLineEdit*>(w)) ++reached;
        }
        EXPECT_EQ(reached, 30);
        // The control kept hidden stays so with the extension open.
        EXPECT_FALSE(window->toolbar_control("telegram")->isVisible());
        ext->click();
        QApplication::processEvents();
        if (HasFailure()) break;
    }
    EXPECT_GT(widths, 10);
}

TEST_F(toolbar_buttons_test, screens_open_as_their_opener_says_dialog_or_child_window) {
    // A dialog-type screen that its opener shows as a child window (the fiscal-year box opens the
    // system information so) lives in the work area; its own close button takes the window away.
    QPointer<QDialog> info;
    screen_registry::add("information", [&](QWidget*) {
        info = new QDialog;
        return info.data();
    });
    QWidget* shown = window->open_screen("information", menu_kind::child);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, info.data());
    ASSERT_EQ(window->mdi_area()->subWindowList().size(), 1);
    EXPECT_FALSE(info->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    info->reject();
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(window->mdi_area()->subWindowList().isEmpty());
    screen_registry::remove("information");

    // A plain screen that its opener shows as a dialog runs modally: the call returns when it
    // has closed, and it never enters the work area.
    bool ran_modally = false;
    screen_registry::add("update_database", [&](QWidget*) {
        auto* w = new QWidget;
        QTimer::singleShot(0, w, [w, &ran_modally] {
            ran_modally = QApplication::activeModalWidget() == w;
            w->close();
        });
        return w;
    });
    EXPECT_EQ(window->open_screen("update_database", menu_kind::dialog), nullptr);
    EXPECT_TRUE(ran_modally);
    EXPECT_TRUE(window->mdi_area()->subWindowList().isEmpty());
    screen_registry::remove("update_database");
}

TEST_F(toolbar_buttons_test, the_login_server_and_time_out_reach_the_information_fields) {
    current_session().server_name = "/data/zavlin";
    current_session().server_timeout_text = "30";
    window->after_login();
    EXPECT_EQ(shell_session().login_server, "/data/zavlin");
    EXPECT_EQ(shell_session().login_timeout, "30");
}

namespace {

// A document screen with unsaved edits, whose user answers the exit's question.
class editing_screen : public QWidget, public toolbar_screen {
public:
    explicit editing_screen(bool* asked, bool answer) : asked_(asked), answer_(answer) { setObjectName("sale_sanad"); }
    bool has_unsaved_edits() const override { return true; }
    bool may_close_at_exit() override {
        *asked_ = true;
        return answer_;
    }

private:
    bool* asked_;
    bool answer_;
};

}  // namespace

TEST_F(toolbar_buttons_test, exit_asks_screens_that_hold_unsaved_edits) {
    bool ended = false, asked = false, answer = false;
    window->set_program_end([&] { ended = true; });
    screen_registry::add("sale_sanad", [&](QWidget*) { return new editing_screen(&asked, answer); });
    window->open_screen("sale_sanad", menu_kind::child);
    prompts->confirms = {true};
    EXPECT_FALSE(window->request_exit());
    EXPECT_TRUE(asked);
    EXPECT_FALSE(ended);
    // The refusing screen would refuse its close as well: its window goes away unasked.
    for (QMdiSubWindow* sub : window->mdi_area()->subWindowList()) delete sub;
    QApplication::processEvents();
    answer = true;
    asked = false;
    window->open_screen("sale_sanad", menu_kind::child);
    prompts->confirms = {true};
    EXPECT_TRUE(window->request_exit());
    EXPECT_TRUE(asked);
    EXPECT_TRUE(ended);
    screen_registry::remove("sale_sanad");
}

TEST_F(toolbar_buttons_test, closing_a_screen_with_unsaved_edits_asks_first) {
    bool asked = false;
    bool answer = false;
    screen_registry::add("sale_sanad", [&](QWidget*) { return new editing_screen(&asked, answer); });
    QPointer<QWidget> screen = window->open_screen("sale_sanad", menu_kind::child);
    ASSERT_NE(screen, nullptr);
    // The close box (or Esc) of its window: the screen asks, and a "no" keeps it open.
    window->mdi_area()->activeSubWindow()->close();
    QApplication::processEvents();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(screen.isNull());
    EXPECT_EQ(window->mdi_area()->subWindowList().size(), 1);
    screen_registry::remove("sale_sanad");
}

TEST_F(toolbar_buttons_test, status_bar_shows_date_user_and_company_after_login) {
    current_session().user_name = QStringLiteral(" مدير ");
    current_session().company_name = QStringLiteral("شركت نمونه");
    current_session().today = QStringLiteral("1405/02/11");
    window->after_login();
    EXPECT_EQ(window->status_box("status_date")->text(), QStringLiteral("1405/02/11"));
    EXPECT_EQ(window->status_box("status_user")->text(), QStringLiteral("مدير"));
    EXPECT_EQ(window->status_box("status_company")->text(), QStringLiteral("شركت نمونه"));
    // Without a session date the box still shows today's Solar Hijri date.
    current_session().today.clear();
    window->after_login();
    EXPECT_TRUE(window->status_box("status_date")->text().startsWith(QStringLiteral("14")))
        << window->status_box("status_date")->text().toStdString();
}

TEST_F(toolbar_buttons_test, screens_never_show_internal_names) {
    // A screen that is not built yet names its menu item's caption, or none, never its name.
    for (const char* name : {"sale_projeh_vigeh", "hasab_dashbord"}) {
        QWidget* w = window->open_screen(QString::fromLatin1(name), menu_kind::child);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->windowTitle().contains(QLatin1String(name))) << name;
        for (QLabel* l : w->findChildren<QLabel*>())
            EXPECT_FALSE(l->text().contains(QLatin1String(name))) << l->text().toStdString();
    }
    window->open_screen("sale_sanad", menu_kind::child);
    EXPECT_EQ(window->active_screen()->windowTitle(), QStringLiteral("فاكتور فـروش"));
}

TEST_F(toolbar_buttons_test, designer_button_deletes_a_screens_layout_or_opens_the_designer) {
    QTemporaryDir layouts;
    current_session().layout_print_folder = layouts.path();
    EXPECT_EQ(window->toolbar_control("designer")->toolTip(), QStringLiteral("طراحي فرم چاپي"));
    screen_registry::add("sale_book_bazar", [](QWidget*) { return new QWidget; });
    window->open_screen("sale_book_bazar", menu_kind::child);

    // No file for the active screen: the message, nothing opens.
    window->run_designer_button();
    EXPECT_EQ(prompts->messages.last(), QStringLiteral(" فايل LAYOUT فرم فعال وجود ندارد "));

    // The screen's own edited layout: asked, then deleted.
    const QString own = QDir(layouts.path()).filePath("SALE_BOOK_BAZAR_rep.rpx");
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<layout/>");
    f.close();
    prompts->confirms = {false};
    window->run_designer_button();
    EXPECT_TRUE(QFile::exists(own));
    prompts->confirms = {true};
    window->run_designer_button();
    EXPECT_FALSE(QFile::exists(own));
    EXPECT_EQ(prompts->notices.last(), QStringLiteral(" حذف شد "));
    screen_registry::remove("sale_book_bazar");

    // A layout's preview with its file: the designer opens on it, captioned with the file name.
    screen_registry::add("sale_sanad_num25_REP", [](QWidget*) { return new QWidget; });
    window->open_screen("sale_sanad_num25_REP", menu_kind::child);
    QFile layout(QDir(layouts.path()).filePath("sale_sanad_num25_REP.rpx"));
    ASSERT_TRUE(layout.open(QIODevice::WriteOnly));
    layout.write("<?xml version=\"1.0\"?><layout name=\"sale_sanad_num25_REP\"/>");
    layout.close();
    window->run_designer_button();
    ASSERT_EQ(window->active_screen_name(), QStringLiteral("designer_report"));
    EXPECT_EQ(window->active_screen()->windowTitle(), QStringLiteral("sale_sanad_num25_REP.rpx"));
    QPointer<designer_report> open = qobject_cast<designer_report*>(window->active_screen());
    ASSERT_NE(open.data(), nullptr);
    open->designer()->add_control(report::control_kind::label);
    ASSERT_TRUE(open->designer()->modified());

    // A second press, from another preview with its own file: the open designer is brought
    // forward with its unsaved edits, nothing is closed and no second designer opens.
    screen_registry::add("sale_list_REP", [](QWidget*) { return new QWidget; });
    window->open_screen("sale_list_REP", menu_kind::child);
    QFile other(QDir(layouts.path()).filePath("sale_list_REP.rpx"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("<?xml version=\"1.0\"?><layout name=\"sale_list_REP\"/>");
    other.close();
    window->run_designer_button();
    QApplication::processEvents();
    ASSERT_FALSE(open.isNull());
    EXPECT_EQ(window->active_screen(), open.data());
    EXPECT_TRUE(open->designer()->modified());
    EXPECT_EQ(open->windowTitle(), QStringLiteral("sale_sanad_num25_REP.rpx"));
    int designers = 0;
    for (QWidget* w : window->findChildren<designer_report*>()) designers += w != nullptr;
    EXPECT_EQ(designers, 1);
    screen_registry::remove("sale_list_REP");
    screen_registry::remove("sale_sanad_num25_REP");
}

// A print-variant chooser opens as every dialog does: enlarged by the user's zoom factor, modal,
// its answer read once it has closed.
TEST_F(toolbar_buttons_test, a_variant_chooser_is_shown_enlarged_by_the_zoom_factor) {
    screen_registry::add("zoom_probe_report", [](QWidget* parent) {
        auto* d = new QDialog(parent);
        d->setObjectName(QStringLiteral("zoom_probe_report"));
        d->resize(300, 200);
        return d;
    });
    current_session().zoom = 25;
    dialog_prompts prompts(window.get());
    int height = 0;
    on_next_modal([&](QWidget* w) {
        height = w->height();
        shell_session().sanad_print_variant = 2;
        w->close();
    });
    EXPECT_EQ(prompts.run_chooser(QStringLiteral("zoom_probe_report")), 2);
    EXPECT_GT(height, 200);
    current_session().zoom = 0;
    screen_registry::remove("zoom_probe_report");
}

#include "toolbar_buttons_test.moc"
