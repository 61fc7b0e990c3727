// The support tools of the legal-person screen, shown by the marker file `korvand.txt`: the
// phone list for the fax program, the XML copy of it, reading numbers from tel.txt and deleting a
// number from every person.

#include <QBoxLayout>
#include <QDir>
#include <QLineEdit>

#include "masterdata/persons/legal_person_support.h"
#include "masterdata/persons/person_screen.h"
#include "masterdata/persons/person_screen_layout.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/named_controls.h"
#include "platform/widgets/button_pictures.h"

namespace masterdata::persons {

// Builds the row of four buttons and the hidden number box, then connects each one to its handler.
// A handler makes a fresh legal_person_support from the session when it runs, so no support object
// is kept between clicks. The handlers of the first three buttons catch a refusal and show its
// message, while any other exception passes on to guarded.
void person_screen::build_support_tools(QWidget* page, QBoxLayout* into) {
    auto* tools = new QHBoxLayout;
    QPushButton* win_fax = widgets::push_button(page, "win_fax", QStringLiteral("خروجي winfax"));
    QPushButton* xml = widgets::push_button(page, "xml", QStringLiteral("خروجي XML"));
    QPushButton* input_text = widgets::push_button(
        page, "input_text",
        QDir::toNativeSeparators(QDir(session().program_folder).filePath(QStringLiteral("tel.txt"))));
    QPushButton* del = widgets::push_button(page, "del", QStringLiteral("حذف"));
    widgets::show_picture(win_fax, widgets::picture::fax);
    widgets::show_picture(xml, widgets::picture::stored);
    widgets::show_picture(input_text, widgets::picture::folder);
    widgets::show_picture(del, widgets::picture::erase);
    // The box is the entry field of the delete tool. It starts hidden because the delete button
    // only reveals it, and the work is done when editing ends.
    QLineEdit* number = line("Text1", 20);
    number->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{win_fax, xml, input_text, del, number}) tools->addWidget(w);
    tools->addStretch(1);
    into->addLayout(tools);
    // Visibility is settled once, while the page is built, so a later change of the marker has no
    // effect until the page is built again. The number box is left out of the loop because it has
    // its own show and hide steps.
    const bool visible =
        legal_person_support(master_context::from(session()), session().program_folder).tools_visible();
    for (QPushButton* b : {win_fax, xml, input_text, del}) b->setVisible(visible);
    // Reads the grid when it is called, not when it is defined, so both exports see the rows as
    // they stand at the click. It captures only the screen pointer, so its copies in the two slots
    // stay usable after this function returns.
    const auto numbers = [this] {
        std::vector<number_row> rows;
        for (int i = 0; i < phones_->row_count(); ++i)
            rows.push_back({phones_->text(i, QStringLiteral("col1")), phones_->text(i, QStringLiteral("col2"))});
        return rows;
    };
    connect(input_text, &QPushButton::clicked, this, [this] {
        guarded(QStringLiteral("input_text"), [this] {
            if (!prompts().yes_no(this, QStringLiteral(" اطلاعات ليست تلفن هاي قبلي حذف ميگردد ..... ادامه"))) return;
            try {
                // The file is read completely before the grid is cleared, so a refusal from
                // read_numbers leaves the previous rows on the screen.
                const std::vector<number_row> rows =
                    legal_person_support(master_context::from(session()), session().program_folder).read_numbers();
                phones_->clear_rows();
                for (const number_row& r : rows) phones_->add_row({r.number, r.place});
                // A file without numbers leaves an empty grid, which has no row 0 to make current.
                if (phones_->row_count() > 0) phones_->set_current(0, QStringLiteral("col1"));
            } catch (const refusal& e) {
                prompts().message(this, e.message());
            }
        });
    });
    connect(xml, &QPushButton::clicked, this, [this, numbers] {
        guarded(QStringLiteral("xml"), [this, numbers] {
            try {
                // The export returns the text to show, and the grid stays as it is.
                prompts().notice(this, legal_person_support(master_context::from(session()), session().program_folder)
                                           .export_numbers_xml(numbers(), session().export_folder));
            } catch (const refusal& e) {
                prompts().notice(this, e.message());
            }
        });
    });
    connect(win_fax, &QPushButton::clicked, this, [this, numbers] {
        guarded(QStringLiteral("win_fax"), [this, numbers] {
            try {
                // The export returns the rows it kept, and these then replace the grid, so a row
                // it dropped also goes from the screen. The grid is cleared only after the export
                // has returned, so a refusal leaves it alone.
                const std::vector<number_row> kept =
                    legal_person_support(master_context::from(session()), session().program_folder)
                        .export_for_fax_program(numbers());
                phones_->clear_rows();
                for (const number_row& r : kept) phones_->add_row({r.number, r.place});
                prompts().notice(this, QStringLiteral(" فايل ") +
                                           QDir(session().program_folder).filePath(QStringLiteral("input_fax.txt")) +
                                           QStringLiteral(" ايجاد گرديد "));
            } catch (const refusal& e) {
                prompts().notice(this, e.message());
            }
        });
    });
    connect(del, &QPushButton::clicked, this, [number] {
        number->show();
        number->setFocus();
    });
    // Qt sends this signal on Enter and also when the box loses focus, so walking away from an
    // empty box ends here quietly. The text is copied before the box is cleared, because the later
    // steps work on the copy.
    connect(number, &QLineEdit::editingFinished, this, [this, number] {
        const QString typed = number->text().trimmed();
        number->hide();
        number->clear();
        if (typed.isEmpty()) return;
        guarded(QStringLiteral("del"), [this, typed] {
            // Deleting a number from every person needs the persons delete right and a yes.
            if (!session().has_right(file_delete_right)) {
                prompts().notice(this, no_access);
                return;
            }
            if (!prompts().yes_no(this, legal_person_support::delete_question(typed))) return;
            legal_person_support(master_context::from(session()), session().program_folder)
                .delete_number_everywhere(typed, session().rights);
        });
    });
}

}  // namespace masterdata::persons
