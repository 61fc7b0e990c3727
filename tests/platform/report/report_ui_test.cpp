/*
 * Drives the designer and the preview through synthetic Qt events and through child widgets looked
 * up by object name, so those names are part of what is tested. The designer test is one ordered
 * chain: each edit builds on the design the previous one left, and the saved result is compared
 * with a fresh read of the file and with the next load by name. The preview tests render a run in
 * memory, then page, zoom and export it. Layout files and exports go into temporary folders that
 * vanish with their test.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "platform/report/layout_file.h"
#include "platform/report/layout_store.h"
#include "platform/report/report_designer.h"
#include "platform/report/report_preview.h"
#include "platform/report/report_run.h"
#include "sample_layouts.h"

using namespace report;

namespace {

// Presses at `from`, moves to `to` with the button held, releases: a drag in the view.
void drag(QGraphicsView* view, QPointF from_scene, QPointF to_scene) {
    QWidget* vp = view->viewport();
    // Mapping to the view yields whole pixels, so a drag can miss the requested scene point
    // slightly; callers compare positions with a tolerance.
    QPointF from = view->mapFromScene(from_scene), to = view->mapFromScene(to_scene);
    auto send = [&](QEvent::Type t, QPointF at, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(t, at, vp->mapToGlobal(at), b, bs, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // A move names no causing button but still reports the left one as held, which is how Qt marks
    // a drag.
    send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

TEST(report_designer_test, edits_are_saved_into_the_layout_folder_and_read_back_equal) {
    QTemporaryDir dir;
    // Registered before loading, because the temporary folder is still empty and the name needs a
    // design to start from.
    register_builtin_layout(QStringLiteral("sample_list_REP"), list_layout);
    // The first print writes the built-in design; the designer opens that file.
    loaded_layout first = load_layout(QStringLiteral("sample_list_REP"), dir.path());
    ASSERT_FALSE(first.file.isEmpty());

    report_designer d;
    d.resize(1400, 900);
    d.show();
    ASSERT_TRUE(d.open_file(first.file));
    auto* view = d.findChild<QGraphicsView*>(QStringLiteral("design_view"));
    ASSERT_TRUE(view);

    // Move the title by dragging it.
    const control before_title = *first.design.find_control(QStringLiteral("title"));
    auto* title = d.item_of(QStringLiteral("title"));
    ASSERT_TRUE(title);
    // Starts 200 units inside the item, well away from the corner, where the resize below takes
    // hold of a handle.
    QPointF start = title->scenePos() + QPointF(200, 200);
    drag(view, start, start + QPointF(450, 150));
    const control* moved = d.current_layout().find_control(QStringLiteral("title"));
    EXPECT_NEAR(moved->left, before_title.left + 450, 16);
    EXPECT_NEAR(moved->top, before_title.top + 150, 16);
    // Compared exactly: a move must leave the size alone.
    EXPECT_EQ(moved->width, before_title.width);

    // Resize a caption by its bottom-left handle: the right edge stays.
    const control before_caption = *first.design.find_control(QStringLiteral("caption2"));
    ASSERT_TRUE(d.select_control(QStringLiteral("caption2")));
    auto* caption = d.item_of(QStringLiteral("caption2"));
    QPointF grip = caption->scenePos() + QPointF(30, before_caption.height - 30);
    // Going 300 left and 150 down from the bottom-left corner adds 300 to the width and 150 to the
    // height, while left drops by 300 so that left + width stays put.
    drag(view, grip, grip + QPointF(-300, 150));
    const control* resized = d.current_layout().find_control(QStringLiteral("caption2"));
    EXPECT_NEAR(resized->width, before_caption.width + 300, 16);
    EXPECT_NEAR(resized->height, before_caption.height + 150, 16);
    EXPECT_NEAR(resized->left + resized->width, before_caption.left + before_caption.width, 16);

    // Texts, fonts and formats through the property panel.
    ASSERT_TRUE(d.select_control(QStringLiteral("caption4")));
    auto* text = d.findChild<QLineEdit*>(QStringLiteral("text_edit"));
    text->setText(QStringLiteral("مبلغ كل"));
    // setText does not emit editingFinished, so the signal is raised by hand; setChecked below
    // emits toggled by itself when the state changes.
    emit text->editingFinished();
    d.findChild<QCheckBox*>(QStringLiteral("bold_box"))->setChecked(false);
    // The panel edits the selected control, so the selection has to change before the format is
    // typed. The format itself is checked after the file is read back.
    ASSERT_TRUE(d.select_control(QStringLiteral("description")));
    auto* format = d.findChild<QLineEdit*>(QStringLiteral("format_edit"));
    format->setText(QStringLiteral("###,###.##"));
    emit format->editingFinished();
    EXPECT_EQ(d.current_layout().find_control(QStringLiteral("caption4"))->text, QStringLiteral("مبلغ كل"));
    EXPECT_FALSE(d.current_layout().find_control(QStringLiteral("caption4"))->font.bold);

    // Add a label in the detail band, delete one control.
    d.add_control(control_kind::label);
    EXPECT_EQ(d.selected_control(), QStringLiteral("Label1"));
    d.select_control(QStringLiteral("english"));
    d.delete_selected();
    EXPECT_EQ(d.current_layout().find_control(QStringLiteral("english")), nullptr);
    // Finding a control by name does not tell its band, so the sections are searched for the one
    // holding the new label.
    const section* detail = nullptr;
    for (const auto& s : d.current_layout().sections)
        for (const auto& c : s.controls)
            if (c.name == QStringLiteral("Label1")) detail = &s;
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->kind, section_kind::detail);  // added beside the control selected last

    ASSERT_TRUE(d.modified());
    ASSERT_TRUE(d.save()) << d.last_error().toStdString();
    EXPECT_FALSE(d.modified());
    layout back = load_layout_file(first.file);
    // Whole-layout equality covers the move, resize, panel edits, addition and deletion together.
    EXPECT_TRUE(back == d.current_layout());
    EXPECT_EQ(back.find_control(QStringLiteral("description"))->format, QStringLiteral("###,###.##"));

    // The next print of the layout takes the edited copy.
    loaded_layout again = load_layout(QStringLiteral("sample_list_REP"), dir.path());
    EXPECT_TRUE(again.from_file);
    EXPECT_TRUE(again.design == d.current_layout());
}

TEST(report_designer_test, unreadable_file_is_refused_with_a_message) {
    QTemporaryDir dir;
    QString path = QDir(dir.path()).filePath(QStringLiteral("x_REP.rpx"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A start tag that is never closed, so the file exists and opens but cannot be parsed as XML.
    f.write("<layout");
    f.close();
    report_designer d;
    EXPECT_FALSE(d.open_file(path));
    EXPECT_TRUE(d.last_error().contains(QStringLiteral("خوانده نشد")));
}

TEST(report_preview_test, navigates_pages_and_is_named_after_its_layout) {
    report_run run(list_layout());
    run.set_data(list_rows(100));
    report_preview p(run.render());
    p.show();
    EXPECT_EQ(p.objectName(), QStringLiteral("sample_list_REP"));
    // Later checks rely on exactly three pages. The label counts from 1 and current_page from 0,
    // so "3 / 3" is index 2.
    ASSERT_EQ(p.page_count(), 3);
    auto* label = p.findChild<QLabel*>(QStringLiteral("page_label"));
    EXPECT_EQ(label->text(), QStringLiteral("1 / 3"));
    p.findChild<QToolButton*>(QStringLiteral("next_page"))->click();
    EXPECT_EQ(p.current_page(), 1);
    p.findChild<QToolButton*>(QStringLiteral("last_page"))->click();
    EXPECT_EQ(label->text(), QStringLiteral("3 / 3"));
    EXPECT_FALSE(p.findChild<QToolButton*>(QStringLiteral("next_page"))->isEnabled());
    // A page number past the end leaves the preview on the last page, index 2.
    p.show_page(99);
    EXPECT_EQ(p.current_page(), 2);
    QKeyEvent home(QEvent::KeyPress, Qt::Key_Home, Qt::NoModifier);
    QApplication::sendEvent(&p, &home);
    EXPECT_EQ(p.current_page(), 0);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
    QApplication::sendEvent(&p, &down);
    EXPECT_EQ(p.current_page(), 1);
    QWidget* view = p.findChild<QWidget*>(QStringLiteral("page_view"));
    QSize at100 = view->size();
    p.set_zoom(50);
    EXPECT_NEAR(view->width(), at100.width() / 2, 2);
    // The preview's window size follows the user's zoom factor (12%: 13104 × 8803 twips).
    EXPECT_EQ(report_preview::window_size(12), QSize(874, 587));
    // Zero gives the base size and 12 adds 12 percent to it: 780 × 1.12 = 873.6, rounded to 874,
    // and 524 × 1.12 = 586.88, rounded to 587.
    EXPECT_EQ(report_preview::window_size(0), QSize(780, 524));
}


TEST(report_preview_test, the_export_proposes_the_title_in_the_export_folder_and_adds_the_extension) {
    // A recognised extension is kept whatever its case and even against the filter, as with .txt
    // under PDF. Otherwise the filter supplies one, and an empty filter gives .pdf; ".b" does not
    // count as an extension, hence "a.b.pdf".
    const struct {
        const char* chosen;
        const char* filter;
        const char* path;
    } cases[] = {
        {"/x/فاکتور فروش 12", "PDF (*.pdf)", "/x/فاکتور فروش 12.pdf"},
        {"/x/a.PDF", "PDF (*.pdf)", "/x/a.PDF"},
        {"/x/a", "HTML (*.htm)", "/x/a.htm"},
        {"/x/a.txt", "PDF (*.pdf)", "/x/a.txt"},
        {"/x/a.b", "", "/x/a.b.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(export_path_with_extension(QString::fromUtf8(c.chosen), QString::fromUtf8(c.filter)), QString::fromUtf8(c.path));
    // Neither the colon nor the slash survives; the slash becomes a space, and a single space
    // follows the word.
    EXPECT_EQ(export_file_name(QStringLiteral("فاکتور: 12/3")), QStringLiteral("فاکتور 12 3"));

    QTemporaryDir dir;
    // The subfolder is not created here, so the exported file can exist at the end only if
    // exporting makes the folder.
    report_preview::set_export_folder(dir.filePath(QStringLiteral("export_place")));
    report_run run(list_layout());
    run.set_data(list_rows(3));
    report_preview p(run.render());
    p.set_export_name(QStringLiteral("فاکتور فروش 12"));
    QString proposed;
    const QString chosen = dir.filePath(QStringLiteral("export_place/invoice"));
    // The export call blocks in the modal dialog's event loop, so the timer is started first and
    // its ticks operate the dialog from inside that loop.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d) return;
        // Taken once, before the typed name replaces the proposal.
        if (proposed.isEmpty()) proposed = d->selectedFiles().value(0);
        // Typed into the name box, as the user does (the dialog's own selectFile leaves a focused
        // name box alone); accept once the dialog reads the choice back.
        if (d->selectedFiles().value(0) != chosen) {
            // Only the bare name is typed, so the dialog reads back the full chosen path only if
            // it is already in the export folder. The next tick checks that.
            if (auto* name = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QFileInfo(chosen).fileName());
            return;
        }
        poll.stop();
        // QFileDialog makes accept protected; through the QDialog base it is public, and the
        // virtual call still reaches the override.
        static_cast<QDialog*>(d)->accept();  // the file dialog's own accept, as its save button
    });
    poll.start(20);
    p.export_with_dialog();
    EXPECT_EQ(proposed, dir.filePath(QStringLiteral("export_place/فاکتور فروش 12.pdf")));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("export_place/invoice.pdf"))));
    // The folder is a static setting that outlives this preview, so it is reset before the
    // temporary folder disappears.
    report_preview::set_export_folder(QString());
}

}  // namespace
