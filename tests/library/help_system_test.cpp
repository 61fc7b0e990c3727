/*
 * Drives the help screen, its print chooser and its printout through widgets found by object name,
 * and checks the results against the help_system table. The fixture puts a temporary program
 * folder and a help key into the shared session, and the help screen takes its topic from there. A
 * modal dialog blocks the call that opens it, so a handler is queued with on_next_modal before
 * that call and records what it saw. The last two tests use no database fixture: one formats a
 * hand-built layout, the other checks the text of the what's new screen.
 */
#include "platform/widgets/button_pictures.h"
#include "library/help_system.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include "library/report_layout_setup.h"
#include "library/session_state.h"
#include "library/show_form.h"
#include "library_tables.h"
#include "platform/report/report_layout.h"
#include "test_db.h"
#include "ui_test_support.h"

namespace {

// The right that writes the help topics.
rights_guard help_writer() {
    return rights_guard({QStringLiteral("MENU_AMKAN_UPDATEABLE")});
}


// Single-line editors are tried first, then plain-text ones. The second lookup is used unchecked,
// so the name must exist on the widget.
QString text_of(QWidget* w, const char* name) {
    if (auto* e = w->findChild<QLineEdit*>(QLatin1String(name))) return e->text();
    return w->findChild<QPlainTextEdit*>(QLatin1String(name))->toPlainText();
}

// Closes every notice or message the help screen shows on the way.
void dismiss_notices(QStringList* seen, int count = 1) {
    // Runs later, while the dialog is up, so the list behind seen has to outlive the call under
    // test.
    on_next_modal([seen, count](QWidget* w) {
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("label1"))) seen->append(l->text());
        if (auto* l = w->findChild<QLabel*>(QStringLiteral("label"))) seen->append(l->text());
        w->close();
        // One queued handler serves one dialog: a count of 2 closes two in turn, and the default 1
        // leaves later dialogs alone.
        if (count > 1) dismiss_notices(seen, count - 1);
    });
}

class help_system_test : public test_db::backend_test {
protected:
    void SetUp() override {
        backend_test::SetUp();
        if (IsSkipped()) return;
        session_state& s = current_session();
        s.program_folder = dir_.path();
        // The key carries blanks on both sides. The screen shows them when no topic is found, yet
        // topics are stored and found under the trimmed sale_sanad.
        s.help_name = QStringLiteral(" sale_sanad ");
        s.help_caption = QStringLiteral("فاكتور فروش & فروش");
    }
    void TearDown() override {
        // QTemporaryDir deletes the folder when the fixture is destroyed, so the shared session
        // must not go on naming it.
        current_session().program_folder.clear();
        backend_test::TearDown();
    }
    QTemporaryDir dir_;
};

TEST_P(help_system_test, missing_help_disables_the_list_and_printout) {
    QStringList seen;
    // The notice comes up inside the constructor, so its handler is queued before the screen is
    // built.
    dismiss_notices(&seen);
    help_system h(nullptr, &conn());
    EXPECT_FALSE(h.installed());
    EXPECT_EQ(seen, QStringList{QStringLiteral("\n راهنماي سيستم نصب نشده است ")});
    EXPECT_FALSE(h.findChild<QComboBox*>(QStringLiteral("help_list"))->isEnabled());
    EXPECT_FALSE(h.findChild<QPushButton*>(QStringLiteral("printer"))->isEnabled());
    // The print button shows picture 11 of the main window's icon list.
    const widgets::shown_picture print = widgets::shown_list_picture(h.findChild<QPushButton*>(QStringLiteral("printer")));
    EXPECT_EQ(print.list, QStringLiteral("main_icon"));
    EXPECT_EQ(print.number, 11);
}

TEST_P(help_system_test, a_screen_without_a_topic_opens_with_its_own_key_and_title) {
    library_tables::create(conn(), {QStringLiteral("help_system")});
    save_help_topic(conn(), help_writer(),
                    {QStringLiteral("main"), QStringLiteral("راهنماي عمومي سيستم"), QStringLiteral("متن عمومي"), 1, 0});
    current_session().help_caption = QStringLiteral("فاكتور فروش & فروش ");
    help_system h(nullptr, &conn(), database().open());
    // Nothing has created the file at exchange_file_path(), so the screen opens for reading only.
    // The authoring tests below create that file first.
    EXPECT_FALSE(h.authoring());
    // The key and title stand as the caller passed them, blanks and all.
    EXPECT_EQ(text_of(&h, "name1"), QStringLiteral(" sale_sanad "));
    EXPECT_EQ(text_of(&h, "caption1"), QStringLiteral("فاكتور فروش & فروش "));
    // No stored topic matches the key, so the text is empty and the number stays 0.
    EXPECT_TRUE(text_of(&h, "attach").isEmpty());
    EXPECT_EQ(text_of(&h, "radif"), QStringLiteral("0"));
    EXPECT_TRUE(h.findChild<QPlainTextEdit*>(QStringLiteral("attach"))->isReadOnly());
    ASSERT_EQ(h.list_rows().size(), 1);
    // The only row is main while the screen stands on sale_sanad, so the list has no current
    // caption to show.
    EXPECT_TRUE(h.findChild<QComboBox*>(QStringLiteral("help_list"))->currentText().isEmpty());
    h.choose_topic(0);
    EXPECT_EQ(text_of(&h, "attach"), QStringLiteral("متن عمومي"));
    EXPECT_EQ(text_of(&h, "name1"), QStringLiteral("main"));
}

TEST_P(help_system_test, only_a_pick_from_the_open_list_loads_a_topic) {
    library_tables::create(conn(), {QStringLiteral("help_system")});
    // Three rows give the keys below somewhere to go: S matches both sale_sanad and stock, M
    // matches main.
    for (const char* key : {"main", "sale_sanad", "stock"})
        save_help_topic(conn(), help_writer(),
                        {QString::fromLatin1(key), QString::fromLatin1(key), QStringLiteral("متن ") + QString::fromLatin1(key), 1, 0});
    // An empty file at the exchange path is enough to switch authoring on; its content does not
    // matter for that.
    QFile marker(help_system::exchange_file_path());
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    help_system h(nullptr, &conn(), database().open());
    ASSERT_TRUE(h.authoring());
    // A hidden widget cannot hold the focus, so the screen is shown before setFocus.
    h.show();
    auto* typed = h.findChild<QPlainTextEdit*>(QStringLiteral("attach"));
    typed->setPlainText(QStringLiteral("متني كه هنوز ذخيره نشده"));
    auto* list = h.findChild<QComboBox*>(QStringLiteral("help_list"));
    list->setFocus();
    // Keys and the wheel on the closed list choose nothing: the text being written stays.
    for (const auto& [key, text] : std::initializer_list<std::pair<int, QString>>{
             {Qt::Key_Down, QString()}, {Qt::Key_Up, QString()}, {Qt::Key_End, QString()},
             {Qt::Key_PageDown, QString()}, {Qt::Key_S, QStringLiteral("s")}, {Qt::Key_M, QStringLiteral("m")}}) {
        // An ordinary closed QComboBox changes its row on keys like these and emits activated,
        // which would load another topic over the unsaved text.
        QKeyEvent k(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(list, &k);
    }
    // An angle delta of -120 is one wheel notch, which would move an ordinary combo box to the
    // next row.
    QWheelEvent wheel(QPointF(5, 5), list->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list, &wheel);
    EXPECT_EQ(typed->toPlainText(), QStringLiteral("متني كه هنوز ذخيره نشده"));
    EXPECT_EQ(text_of(&h, "name1"), QStringLiteral("sale_sanad"));
    // A pick from the open list loads the topic.
    list->setCurrentIndex(0);
    // Qt emits activated for a user's choice and not for setCurrentIndex called from code, so the
    // signal is sent by hand.
    emit list->activated(0);
    EXPECT_EQ(text_of(&h, "name1"), QStringLiteral("main"));
    EXPECT_EQ(typed->toPlainText(), QStringLiteral("متن main"));
}

TEST_P(help_system_test, authoring_saves_exports_and_imports_topics) {
    library_tables::create(conn(), {QStringLiteral("help_system")});
    QFile marker(help_system::exchange_file_path());
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    help_system h(nullptr, &conn(), database().open());
    ASSERT_TRUE(h.authoring());
    // Two blanks stand on each side; the stored text compared below has lost them.
    h.findChild<QPlainTextEdit*>(QStringLiteral("attach"))->setPlainText(QStringLiteral("  راهنماي فاكتور  "));
    QStringList seen;
    dismiss_notices(&seen);
    // The author holds an administration right: the topics are every user's.
    current_session().rights.insert(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    h.save_topic();
    // The session outlives this test, so the right is taken out at once and does not carry over to
    // later tests.
    current_session().rights.remove(QStringLiteral("MENU_AMKAN_UPDATEABLE"));
    EXPECT_EQ(seen, QStringList{QStringLiteral("\nذخيره شد")});
    const auto t = load_help_topic(conn(), QStringLiteral("sale_sanad"));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->attach, QStringLiteral("راهنماي فاكتور"));
    // No number was entered here. help_store_test reads the same 7 for this key although it passes
    // 1 and 0.
    EXPECT_EQ(t->no, 7);

    help_system again(nullptr, &conn(), database().open());
    ASSERT_EQ(again.list_rows().size(), 1);
    // The list shows the caption of the topic the screen opened on.
    EXPECT_EQ(again.findChild<QComboBox*>(QStringLiteral("help_list"))->currentText(),
              QStringLiteral("فاكتور فروش & فروش"));
    seen.clear();
    // Export raises two dialogs in turn: one whose ok must be pressed, then the notice. The second
    // handler is queued inside the first because the notice opens before export_topics returns.
    on_next_modal([&](QWidget* w) {
        w->findChild<QPushButton*>(QStringLiteral("ok"))->click();
        dismiss_notices(&seen);
    });
    again.export_topics();
    EXPECT_TRUE(seen.contains(QStringLiteral("\n فايل HELP_SYSTEM.TXT ذخيره شد ")))
        << seen.join(QLatin1Char('|')).toStdString();
    dismiss_notices(&seen);
    // Reads back the file the export has just written. The list then takes the columns and rows of
    // that file, not those of the table.
    again.import_topics();
    EXPECT_EQ(again.list_columns(), help_exchange_columns());
    ASSERT_EQ(again.list_rows().size(), 1);
    // Each field fills its fixed width (100, 100, 8000, 5, 1), padded with blanks.
    EXPECT_EQ(again.list_rows()[0].value(0), QStringLiteral("فاكتور فروش & فروش").leftJustified(100));
    // The key has 10 characters, so 90 blanks follow it; the caption above has 18 and takes 82.
    // The padding stays in the values read back.
    EXPECT_EQ(again.list_rows()[0].value(1), QStringLiteral("sale_sanad").leftJustified(100));
    EXPECT_EQ(again.list_rows()[0].value(2).size(), 8000);
    EXPECT_EQ(again.list_rows()[0].value(4).size(), 1);

    // With the file gone, the same import takes its other path and answers with a notice.
    QFile::remove(help_system::exchange_file_path());
    seen.clear();
    dismiss_notices(&seen);
    again.import_topics();
    EXPECT_TRUE(seen.contains(QStringLiteral("\n فايل HELP_SYSTEM.TXT  وجود ندارد ")))
        << seen.join(QLatin1Char('|')).toStdString();
}

TEST_P(help_system_test, print_choice_and_printout) {
    library_tables::create(conn(), {QStringLiteral("help_system")});
    save_help_topic(conn(), help_writer(), {QStringLiteral("sale_sanad"), QStringLiteral("فاكتور"), QStringLiteral("متن فروش"), 1, 0});
    save_help_topic(conn(), help_writer(), {QStringLiteral("main"), QStringLiteral("عمومي"), QStringLiteral("متن عمومي"), 1, 0});
    // The chooser is given a topic key but selects nothing until a box is ticked.
    help_system_detail d(QStringLiteral("sale_sanad"), &conn());
    EXPECT_TRUE(d.chosen_topics().isEmpty());
    d.findChild<QCheckBox*>(QStringLiteral("OMOM"))->setChecked(true);
    d.findChild<QCheckBox*>(QStringLiteral("SALE"))->setChecked(true);
    EXPECT_EQ(d.chosen_topics().size(), 2);
    // This box outranks the group boxes: OMOM and SALE are still ticked, yet the two topics shrink
    // to the one the chooser was opened with.
    d.findChild<QCheckBox*>(QStringLiteral("one_select"))->setChecked(true);
    ASSERT_EQ(d.chosen_topics().size(), 1);
    EXPECT_EQ(d.chosen_topics()[0].name, QStringLiteral("sale_sanad"));

    // The key of the topic shown comes up in a plain message box.
    QString key_shown;
    // A dialog of another kind would leave key_shown empty and fail the check below, but it is
    // closed all the same so that the click returns.
    on_next_modal([&](QWidget* w) {
        if (auto* box = qobject_cast<QMessageBox*>(w)) key_shown = box->text();
        w->close();
    });
    d.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_EQ(key_shown, QStringLiteral("sale_sanad"));

    bool previewed = false;
    on_next_modal([&](QWidget* w) {
        previewed = w->objectName() == QLatin1String("help_system_rep");
        w->close();
    });
    show_help_printout(d.chosen_topics());
    EXPECT_TRUE(previewed);

    // The page header: the maker's company name and legal form, and the first picture of the
    // help screen's list.
    const report::report_document doc = help_printout(d.chosen_topics());
    // Stops here when there is no page, because front() on an empty container is undefined.
    ASSERT_FALSE(doc.pages.empty());
    QStringList labels;
    bool emblem = false;
    for (const report::page_item& i : doc.pages.front().items) {
        // Labels are gathered in page order, so the comparison below also requires label1 before
        // label2 and each of them just once.
        if (i.name == QLatin1String("label1") || i.name == QLatin1String("label2")) labels << i.name + u'=' + i.text;
        if (i.name == QLatin1String("Image1")) emblem = i.kind == report::item_kind::picture && !i.picture.isNull();
    }
    EXPECT_EQ(labels, (QStringList{QStringLiteral("label1=کوروند"), QStringLiteral("label2=شركت نرم افزاري")}));
    EXPECT_TRUE(emblem);
    EXPECT_TRUE(widgets::find_listed({"arm_company", 1}));
}

ZAVLIN_BOTH_BACKENDS(help_system_test);

TEST(help_printout, the_help_layout_gets_taller_rows_and_footer) {
    report::layout l;
    l.name = QStringLiteral("help_system_rep");
    report::section detail;
    detail.kind = report::section_kind::detail;
    report::control c;
    c.name = QStringLiteral("attach");
    c.height = 300;
    c.data_field = QStringLiteral("attach");
    detail.controls.push_back(c);
    // A copy of attach with the same height of 300. Only its name, data field and font family
    // differ, so different formatting below must come from those.
    report::control own_font = c;
    own_font.name = QStringLiteral("serial");
    own_font.data_field = QStringLiteral("SERIAL");
    own_font.font.family = QStringLiteral("IDAutomationHC39M");
    detail.controls.push_back(own_font);
    l.sections.push_back(detail);
    report::section footer;
    footer.kind = report::section_kind::page_footer;
    footer.height = 300;
    report::control page = c;
    page.name = QStringLiteral("pagenum2");
    footer.controls.push_back(page);
    l.sections.push_back(footer);

    // Clears a connection that an earlier test may have left in the shared session, so the
    // formatter runs without one.
    current_session().conn = nullptr;
    EXPECT_EQ(format_report(l.name, l), 150);
    // The detail band is kept together and can grow and shrink; the footer keeps its settings.
    EXPECT_TRUE(l.sections[0].keep_together && l.sections[0].can_grow && l.sections[0].can_shrink);
    EXPECT_FALSE(l.sections[1].keep_together || l.sections[1].can_grow || l.sections[1].can_shrink);
    // The attach control names no font family and grows from 300 to 500.
    EXPECT_EQ(l.sections[0].controls[0].height, 500);
    EXPECT_TRUE(l.sections[0].controls[0].font.bold);
    EXPECT_EQ(l.sections[0].controls[0].font.size, 8);
    // The control with its own font family keeps its height of 300 and is right-aligned.
    EXPECT_EQ(l.sections[0].controls[1].height, 300);
    EXPECT_EQ(l.sections[0].controls[1].align, report::h_align::right);
    EXPECT_EQ(l.sections[1].height, 500);
    EXPECT_FALSE(l.sections[1].controls[0].visible);

    // The settings are passed in a session object local to the test, so the shared one stays
    // unchanged.
    session_state s;
    s.print_no_paper = 256;
    s.print_width = 2100;
    s.print_height = 2970;
    apply_print_settings_to_page(l, s, 400);
    EXPECT_EQ(l.page.paper, 256);
    EXPECT_EQ(l.page.paper_width, 2100);
    EXPECT_EQ(l.page.margin_top, 400);
    EXPECT_EQ(l.page.orientation, 2);
}

TEST(help_printout, whats_new_text) {
    const QString t = help_system_new::text();
    EXPECT_TRUE(t.startsWith(QStringLiteral("\r\n")));
    // 28 pieces mean 27 blank-line separators, so adding or removing a paragraph changes this
    // number.
    EXPECT_EQ(t.split(QStringLiteral("\r\n\r\n")).size(), 28);
    help_system_new w;
    // QPlainTextEdit returns its line ends as a single \n, so the content would not compare equal
    // to the \r\n text; only emptiness is checked.
    EXPECT_EQ(w.findChild<QPlainTextEdit*>(QStringLiteral("attach"))->toPlainText().isEmpty(), false);
}

}  // namespace
