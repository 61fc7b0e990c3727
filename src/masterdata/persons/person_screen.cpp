#include "masterdata/persons/person_screen.h"
#include "masterdata/persons/person_screen_layout.h"

#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPalette>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/record_screen_rules.h"
#include "library/show_form.h"
#include "platform/widgets/number_fields.h"
#include "masterdata/persons/person_group_store.h"
#include "masterdata/screen_prompts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"

namespace masterdata::persons {

void person_list_box::showPopup() {
    if (before_open) before_open();
    QComboBox::showPopup();
}

person_screen::person_screen(session_state& s, person_kind kind, QWidget* parent, const QString& open_code)
    : master_data_screen(s, QStringLiteral("MENU_FILE_UPDATEABLE"), QStringLiteral("MENU_FILE_DELETEABLE"), parent),
      store_(master_context::from(s), kind),
      attachments_(master_context::from(s), kind),
      pictures_(master_context::from(s), kind) {
    setObjectName(natural() ? QStringLiteral("FILE_real") : QStringLiteral("FILE_unreal"));
    setWindowTitle(natural() ? QStringLiteral("اشخاص حقيقي & اشخاص تجاري") : QStringLiteral("اشخاص حقوقي & اشخاص تجاري"));
    numbers_ = new widgets::number_fields(this);
    // The tabs sit in a scrolled area: at a large zoom step a screen taller than the work area
    // keeps its controls at their full size and scrolls instead of squeezing them.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("person_scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    scroll->setWidget(tabs_);

    guarded(QStringLiteral("load"), [this] {
        agents_ = sales_agents(*store_.context().conn, store_.context().company);
    });
    tabs_->addTab(build_entry_tab(), natural() ? QStringLiteral("ورود اطلاعات") : QStringLiteral(" ورود اطلاعات "));
    tabs_->addTab(build_search_tab(), natural() ? QStringLiteral("جستجو") : QStringLiteral(" جستجو "));
    tabs_->addTab(build_list_tab(), natural() ? QStringLiteral("ليست اطلاعات") : QStringLiteral(" ليست اطلاعات "));
    tabs_->addTab(build_picture_tab(), natural() ? QStringLiteral("تصوير") : QStringLiteral("تصوير "));
    connect_tabs();
    // The inner tabs' pages take the colour of button faces.
    for (const char* name : {"SSTab2", "SSTab3"})
        if (auto* inner = findChild<QTabWidget*>(QLatin1StringView(name)))
            for (int i = 0; i < inner->count(); ++i) {
                QWidget* page = inner->widget(i);
                QPalette p = page->palette();
                p.setColor(QPalette::Window, p.color(QPalette::Button));
                page->setPalette(p);
                page->setAutoFillBackground(true);
            }

    // Esc does not close the person screens.
    set_closes_on_escape(this, false);
    // The legal-person screen enables delete by the right alone, a person shown or not.
    if (!natural()) set_delete_button_rule(this, delete_button_rule::with_nothing_shown);
    // The registration history takes the activation row heights.
    set_activation_row_grids({QStringLiteral("history")});
    // The phones grid takes the user's saved layout (or writes its own) whichever screen opens
    // this one.
    // The result list writes its layout when none is saved; it takes a saved one back only when
    // the search is cleared (m_undo).
    keep_no_saved_layout(list_);
    write_missing_grid_layout(session().layout_report_folder, list_, objectName() + QStringLiteral("2.grd"));
    use_saved_grid_layout(session().layout_report_folder, phones_, objectName() + QStringLiteral("1.grd"));

    guarded(QStringLiteral("load"), [this, &open_code] {
        if (natural())
            for (const auto& [name, kind] : opening_lists())
                if (QComboBox* box = combos_.value(QString::fromLatin1(name))) fill_list(box, kind, true);
        fill_agents();
        fill_matrix_list();
        std::vector<layout::two_column_entry> groups;
        for (const auto& [code, name] : person_group_store(master_context::from(session())).groups())
            groups.push_back({{QVariant(code).toString(), name}, code});
        layout::fill_two_columns(combos_.value(QStringLiteral("file_mix_list")),
                                 {QStringLiteral("كد"), QStringLiteral("نام مجموع اشخاص")}, 1, groups);
        combos_.value(QStringLiteral("file_mix_list"))->setCurrentIndex(-1);
        // A person handed over by another screen, else the person with the highest code.
        const QString handed = open_code.trimmed();
        show_or_empty(handed.isEmpty() ? store_.last_code() : std::optional<QString>(handed));
        if (mode() != screen_mode::shown) show_or_empty(store_.last_code());
    });
    const QSize wanted = tabs_->sizeHint() + QSize(24, 24);
    resize(wanted);
}

bool person_screen::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick && watched == edits_.value(QStringLiteral("mserial")) && !adding()) {
        QLineEdit* find = edits_.value(QStringLiteral("find_serial"));
        find->clear();
        find->show();
        find->setFocus();
        return true;
    }
    // The code search box hides as soon as it is left, typed into or not.
    if (e->type() == QEvent::FocusOut && watched == edits_.value(QStringLiteral("find_serial")))
        static_cast<QWidget*>(watched)->hide();
    // A key empties a full code (as many digits as a code has, leading zeros not counted), so that
    // the next code is typed over it: on the natural screen every typed key, before the number
    // filter passes or discards it; on the legal screen a key the filter takes. Enter, Tab and Esc
    // move on or close and type nothing.
    QLineEdit* serial = edits_.value(QStringLiteral("mserial"));
    if (e->type() == QEvent::KeyPress && serial && (watched == serial || watched == serial->parent())) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString typed = k->text();
        const bool number_key = typed.size() == 1 && (typed.at(0).isDigit() || typed == u"," || typed == u".");
        const bool taken = k->key() == Qt::Key_Backspace ||
                           (natural() ? !typed.isEmpty() && typed.at(0).isPrint() : number_key);
        bool number = false;
        const qint64 code = serial->text().trimmed().toLongLong(&number);
        if (taken && number && !serial->isReadOnly() && QString::number(code).size() == store_.code_width())
            serial->clear();
    }
    return master_data_screen::eventFilter(watched, e);
}

void person_screen::showEvent(QShowEvent* e) {
    master_data_screen::showEvent(e);
    if (!fitted_) {
        fitted_ = true;
        fit_in_work_area();
    }
}

void person_screen::fit_in_work_area() {
    // A child window larger than the work area is brought inside it; the tabs scroll.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || !sub->mdiArea()) return;
    const QSize area = sub->mdiArea()->viewport()->size();
    const QSize size = sub->size().boundedTo(area);
    if (size != sub->size()) {
        sub->resize(size);
        sub->move(qMax(0, area.width() - size.width()), 0);
    }
}

// While the result list has rows, moving walks the list as it shows them (the toolbar may have
// sorted or filtered it), from its current row; the row reached becomes the current one.
QString person_screen::listed_code(int row) {
    list_->set_current(row, QStringLiteral("serial"));
    return list_->text(row, QStringLiteral("serial")).trimmed();
}

std::optional<QString> person_screen::first_code() {
    if (list_->row_count() > 0) return listed_code(0);
    return store_.first_code();
}

std::optional<QString> person_screen::last_code() {
    if (list_->row_count() > 0) return listed_code(list_->row_count() - 1);
    return store_.last_code();
}

std::optional<QString> person_screen::next_code(const QString& after) {
    const int rows = list_->row_count();
    if (rows > 0) {
        for (int r = std::max(0, list_->current_row()); r < rows; ++r)
            if (list_->text(r, QStringLiteral("serial")).trimmed() > after.trimmed()) return listed_code(r);
        return listed_code(rows - 1);
    }
    return store_.next_code(after);
}

std::optional<QString> person_screen::code_after_delete(const QString& deleted) {
    if (natural()) {
        if (list_->row_count() > 0) return master_data_screen::code_after_delete(deleted);
        return store_.last_code();
    }
    // A legal person's result list moves on as the next button does, while the screen shows the
    // company's next legal person by code, else the last one.
    if (list_->row_count() > 0) next_code(deleted);
    if (std::optional<QString> next = store_.next_code(deleted)) return next;
    return store_.last_code();
}

std::optional<QString> person_screen::previous_code(const QString& before) {
    const int rows = list_->row_count();
    if (rows > 0) {
        for (int r = std::min(rows - 1, std::max(0, list_->current_row())); r >= 0; --r)
            if (list_->text(r, QStringLiteral("serial")).trimmed() < before.trimmed()) return listed_code(r);
        return listed_code(0);
    }
    return store_.previous_code(before);
}

bool person_screen::load_record(const QString& code) {
    std::optional<person_record> r = store_.load(code);
    if (!r) return false;
    shown_ = *r;
    loaded_ = *r;
    copy_to_mem();
    return true;
}

void person_screen::changeEvent(QEvent* e) {
    master_data_screen::changeEvent(e);
    // Each activation of the legal screen enables delete by the right alone, also while a new
    // person is typed; a delete then does nothing, as no stored person is shown.
    if (!natural() && screen_activated(this, e)) button("m_delete")->setEnabled(can_delete());
}

bool person_screen::show_loaded_again() {
    // Cancel shows the person last read as it was read, without reading it again.
    if (!loaded_) return false;
    shown_ = *loaded_;
    copy_to_mem();
    return true;
}

bool person_screen::chk_sanad() {
    // Refusals go through the guarded handler: the message, then the focus on the control named.
    return guarded(QStringLiteral("m_update"), [this] {
        if (const std::optional<refusal> typed = check_typed()) throw *typed;
        person_record r = read_fields();
        const std::optional<refusal> refused = store_.chk_sanad(r, adding() ? nullptr : &shown_);
        // The check pads the code, or puts the next free code in place of a code taken.
        edits_.value(QStringLiteral("mserial"))->setText(r.serial);
        if (refused) throw *refused;
    });
}

bool person_screen::chk_exist() {
    const std::optional<usage_hit> hit = store_.chk_exist(stored_code());
    last_use_ = hit ? hit->message : QString();
    return hit.has_value();
}

std::optional<QString> person_screen::save_record() {
    if (!adding() && chk_exist()) {
        if (!last_use_.isEmpty()) prompts().message(this, last_use_);
        if (!prompts().yes_no(this, text::used_question(kind()))) return std::nullopt;
        // A person in use keeps its code and names.
        edits_.value(QStringLiteral("mserial"))->setText(shown_.serial);
        if (QLineEdit* n = edits_.value(QStringLiteral("mname"))) n->setText(shown_.name);
        edits_.value(QStringLiteral("mfamily"))->setText(shown_.family);
    }
    const std::optional<QString> shown = adding() ? std::nullopt : std::optional<QString>(stored_code());
    const QString saved = store_.save(read_fields(), shown);
    // The specimens are written after the person, and only when they were changed on screen.
    if (signatures_changed_ || adding()) {
        try {
            store_.store_signatures(saved, signatures_[0], signatures_[1]);
        } catch (...) {
            prompts().error(this, std::current_exception(), QStringLiteral("ImgEdit1"));
        }
    }
    return saved;
}

// A code box emptied, or holding 0 or no number, names no person: a delete then does nothing.
bool person_screen::code_box_empty() const {
    const QLineEdit* code = edits_.value(QStringLiteral("mserial"));
    return code && code->text().trimmed().toLongLong() == 0;
}

void person_screen::delete_record() {
    store_.remove(stored_code());
    // The result list forgets the deleted person: its search is read again.
    if (!result_.empty()) search_again();
}

}  // namespace masterdata::persons
