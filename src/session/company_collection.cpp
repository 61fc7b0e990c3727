#include "session/company_collection.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include "library/screen_description.h"
#include "library/screen_guard.h"
#include "library/show_form.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/grid_layout_file.h"
#include "platform/widgets/named_controls.h"
#include "session/company_store.h"
#include "session/login_rules.h"
#include "session/session_prompts.h"

namespace session {

namespace {

constexpr const char* picked_code = "zavlin_picked_company";

// The company code column takes a code typed or picked from the list of companies
// (`company_DropDown`: the columns serial and "نام شركت", the box showing the name); the cell
// keeps the code, and leaving it checks the code.
class company_code_delegate : public QStyledItemDelegate {
public:
    // `refuse` tells the user that the code typed is no company's.
    company_code_delegate(db::connection& conn, std::function<void()> refuse, QObject* parent)
        : QStyledItemDelegate(parent), conn_(conn), refuse_(std::move(refuse)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* box = new QComboBox(parent);
        box->setObjectName(QStringLiteral("company_DropDown"));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        auto* rows = new QStandardItemModel(0, 2, box);
        rows->setHorizontalHeaderLabels({QStringLiteral("serial"), QStringLiteral("نام شركت")});
        for (const company_entry& c : company_store::list(conn_)) {
            auto* name = new QStandardItem(c.name);
            name->setData(c.serial, Qt::UserRole);
            rows->appendRow({new QStandardItem(QString::number(c.serial)), name});
        }
        auto* view = new QTableView(box);
        view->verticalHeader()->hide();
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        box->setModel(rows);
        box->setView(view);
        box->setModelColumn(1);
        view->resizeColumnsToContents();
        // The names are not cut to the cell's width.
        view->setMinimumWidth(view->horizontalHeader()->length() + view->verticalScrollBar()->sizeHint().width() + 8);
        // Typing completes nothing: a typed text is a code; a name counts only when picked.
        box->setCompleter(nullptr);
        // While a code is typed the list stands on the company of that code, or on its first row.
        connect(box, &QComboBox::editTextChanged, box, [box](const QString& typed) {
            if (box->count() == 0) return;
            bool number = false;
            const int code = typed.trimmed().toInt(&number);
            const int row = number ? box->findData(code) : -1;
            box->view()->setCurrentIndex(box->model()->index(row < 0 ? 0 : row, box->modelColumn()));
        });
        // A pick is taken at once, as the typed code is when the cell is left.
        connect(box, &QComboBox::activated, this, [this, box](int picked) {
            box->setProperty(picked_code, box->itemData(picked));
            auto* self = const_cast<company_code_delegate*>(this);
            emit self->commitData(box);
            emit self->closeEditor(box);
        });
        return box;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        const QString code = index.data().toString().trimmed();
        box->setCurrentIndex(code.isEmpty() ? -1 : box->findData(code.toInt()));
        box->setEditText(code);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        auto* box = static_cast<QComboBox*>(editor);
        // A company picked from the list gives its code; anything typed is taken as a code, which
        // leaving the cell checks.
        const QVariant picked = box->property(picked_code);
        const bool shows_pick = picked.isValid() && box->currentIndex() >= 0 &&
                                box->itemData(box->currentIndex()) == picked &&
                                box->currentText() == box->itemText(box->currentIndex());
        model->setData(index, shows_pick ? picked.toString() : box->currentText().trimmed());
    }

protected:
    // Leaving the cell (Tab, Enter, the focus going elsewhere) with a code that is no company's
    // shows the message and keeps the cell in edit with what was typed.
    bool eventFilter(QObject* object, QEvent* e) override {
        auto* box = qobject_cast<QComboBox*>(object);
        // Esc in a cell being typed is the screen's key, as from any other control: it goes on to
        // the screen at once. An open list takes it itself and only closes.
        if (box && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
            !box->view()->isVisible() && !QApplication::activePopupWidget()) {
            QWidget* grid = box->parentWidget() ? box->parentWidget()->parentWidget() : nullptr;
            if (grid && grid->parentWidget()) {
                const auto* key = static_cast<QKeyEvent*>(e);
                QKeyEvent again(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
                QCoreApplication::sendEvent(grid->parentWidget(), &again);
                return true;
            }
        }
        if (box && leaves_cell(e) && !holds_company(box)) {
            if (refuse_) refuse_();
            box->setFocus();
            return true;
        }
        return QStyledItemDelegate::eventFilter(object, e);
    }

private:
    static bool leaves_cell(const QEvent* e) {
        if (e->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<const QFocusEvent*>(e)->reason();
            return why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason;
        }
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<const QKeyEvent*>(e)->key();
        return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    // An empty cell, a company picked from the list or the code of a listed company.
    static bool holds_company(const QComboBox* box) {
        const QString typed = box->currentText().trimmed();
        if (typed.isEmpty()) return true;
        const QVariant picked = box->property(picked_code);
        if (picked.isValid() && box->currentIndex() >= 0 && box->itemData(box->currentIndex()) == picked &&
            box->currentText() == box->itemText(box->currentIndex()))
            return true;
        bool number = false;
        const int code = typed.toInt(&number);
        return number && box->findData(code) >= 0;
    }

    db::connection& conn_;
    std::function<void()> refuse_;
};

}  // namespace

company_collection::company_collection(session_state& state, QWidget* parent) : serial_record_dialog(state, parent) {
    setObjectName(QStringLiteral("company_collection"));
    set_placement(this, {0});
    setWindowTitle(QStringLiteral("تعريف مجموعه شركت & امكانات"));
    setLayoutDirection(Qt::RightToLeft);
    refused_ = !state_.has_right(QStringLiteral("MENU_AMKAN_COMPANY_COLLECTION")) || !state_.conn;
    // New, save, cancel and delete need the edit right of the administration area.
    make_frame(QStringLiteral("MENU_AMKAN_UPDATEABLE"), QStringLiteral("MENU_AMKAN_UPDATEABLE"), hooks());
    frame_->set_cancel_fallback(record_screen::cancel_fallback::last, record_screen::cancel_fallback::last);
    SSTab1 = new QTabWidget(frame_);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    auto* page0 = new QWidget;
    auto line = [this](const char* name, int max) {
        auto* e = widgets::text_box(this, name);
        e->setMaxLength(max);
        return e;
    };
    mserial = line("mserial", 10);
    mserial->setReadOnly(true);
    mname = line("mname", 30);
    mattach = new QPlainTextEdit(this);
    mattach->setObjectName(QStringLiteral("mattach"));
    mattach->setTabChangesFocus(true);
    mattach->setFixedHeight(mname->sizeHint().height() * 3);
    fields::limit_length(mattach, 1000);
    OLD_NAME = line("OLD_NAME", 30);
    OLD_NAME->hide();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("كد مجموعه"), mserial);
    form->addRow(QStringLiteral("نام مجموعه"), mname);
    // The remark stands beside its picture, with no caption of its own.
    form->addRow(widgets::list_label(this, "attach", {"ImageList1", 1}, 20), mattach);
    SSDBGrid1 = widgets::table_box(this, "SSDBGrid1", {QStringLiteral("كد شركت"), QStringLiteral("نام شركت")});
    SSDBGrid1->horizontalHeader()->setStretchLastSection(true);
    QPushButton* del = widgets::list_button(this, "del_row", {"ImageList1", 4}, QString(), QStringLiteral("حذف رديف"));
    auto* v0 = new QVBoxLayout(page0);
    auto* Frame1 = new QFrame(page0);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto* frame_rows = new QVBoxLayout(Frame1);
    frame_rows->addLayout(form);
    auto* SSFrame1 = new QFrame(Frame1);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    SSFrame1->setFrameShape(QFrame::StyledPanel);
    auto* member_rows = new QVBoxLayout(SSFrame1);
    member_rows->addWidget(SSDBGrid1);
    member_rows->addWidget(del, 0, Qt::AlignLeading);
    frame_rows->addWidget(SSFrame1);
    v0->addWidget(Frame1);
    auto* row = new QHBoxLayout;
    v0->addLayout(row);
    // The record buttons are pictures alone, their words the tips.
    frame_->set_record_button_look(record_screen::record_button_look::pictures);
    frame_->place_buttons(row, {QStringLiteral("m_first"), QStringLiteral("m_pre"), QStringLiteral("m_next"),
                                QStringLiteral("m_last"), QStringLiteral("m_append"), QStringLiteral("m_update"),
                                QStringLiteral("m_cancel"), QStringLiteral("m_delete")});
    auto* page1 = new QWidget;
    SSDBGrid2 =
        widgets::table_box(page1, "SSDBGrid2", {QStringLiteral("نام مجموعه"), QStringLiteral("كد مجموعه")});
    SSDBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SSDBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    (new QVBoxLayout(page1))->addWidget(SSDBGrid2);
    SSTab1->addTab(page0, QStringLiteral("ورود اطلاعات"));
    SSTab1->addTab(page1, QStringLiteral("ليست اطلاعات"));
    auto* content = new QVBoxLayout(frame_);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(SSTab1);
    for (QWidget* w : std::initializer_list<QWidget*>{mname, mattach, SSDBGrid1}) frame_->watch(w);

    connect(del, &QPushButton::clicked, this, &company_collection::del_row);
    connect(SSDBGrid1, &QTableWidget::cellChanged, this, &company_collection::code_edited);
    if (state_.conn)
        SSDBGrid1->setItemDelegateForColumn(
            0, new company_code_delegate(
                   *state_.conn, [this] { active_prompts().message(this, messages::invalid_code()); }, SSDBGrid1));
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (frame_->adding() && index != 0) {
            SSTab1->setCurrentIndex(0);
            return;
        }
        guarded([this, index] {
            if (index == 1) {
                const auto groups = company_group_store::list(*state_.conn);
                SSDBGrid2->setRowCount(int(groups.size()));
                for (int i = 0; i < int(groups.size()); ++i) {
                    SSDBGrid2->setItem(i, 0, new QTableWidgetItem(groups[i].name));
                    SSDBGrid2->setItem(i, 1, new QTableWidgetItem(QString::number(groups[i].serial)));
                    if (groups[i].serial == frame_->shown()) SSDBGrid2->selectRow(i);
                }
            } else if (!frame_->adding() && SSDBGrid2->currentRow() >= 0) {
                // A group being typed stays as it is; typed edits of the one shown are dropped
                // only when the user agrees.
                const int listed = SSDBGrid2->item(SSDBGrid2->currentRow(), 1)->text().toInt();
                if (!frame_->may_drop_edits()) return;
                frame_->show_serial(listed);
            }
        });
    });
    if (refused_) return;
    use_saved_member_layout();
    guarded([this] { frame_->show_serial(company_group_store::last_serial(*state_.conn)); });
}

void company_collection::use_saved_member_layout() {
    // The member grid's saved layout in the user's layout folder, or its designed one written
    // there when there is none yet; a file that cannot be read leaves the grid as designed.
    if (state_.layout_report_folder.isEmpty()) return;
    const QString names[] = {QStringLiteral("company"), QStringLiteral("name")};
    QHeaderView* header = SSDBGrid1->horizontalHeader();
    const QString path =
        widgets::grid_layout_file::find(state_.layout_report_folder, QStringLiteral("company_collection.grd"));
    if (!QFileInfo::exists(path)) {
        widgets::grid_layout designed;
        for (int visual = 0; visual < SSDBGrid1->columnCount(); ++visual) {
            const int c = header->logicalIndex(visual);
            designed.columns.push_back({names[c], SSDBGrid1->horizontalHeaderItem(c)->text(), SSDBGrid1->columnWidth(c),
                                        !SSDBGrid1->isColumnHidden(c)});
        }
        widgets::grid_layout_file::write(path, designed);
        return;
    }
    widgets::grid_layout saved;
    if (!widgets::grid_layout_file::read(path, saved)) return;
    int visual = 0;
    for (const widgets::grid_layout::column& col : saved.columns) {
        const auto* at = std::find(std::begin(names), std::end(names), col.name);
        if (at == std::end(names)) continue;
        const int c = int(at - std::begin(names));
        SSDBGrid1->horizontalHeaderItem(c)->setText(col.caption);
        if (col.width > 0) SSDBGrid1->setColumnWidth(c, col.width);
        SSDBGrid1->setColumnHidden(c, !col.visible);
        header->moveSection(header->visualIndex(c), visual++);
    }
}

void company_collection::follow_list_tab(bool adding) {
    if (!SSTab1 || !state_.conn) return;
    SSTab1->setTabEnabled(1, !adding);
}

serial_record_frame::hooks company_collection::hooks() {
    serial_record_frame::hooks h;
    h.first = [this] { return company_group_store::first_serial(*state_.conn); };
    h.last = [this] { return company_group_store::last_serial(*state_.conn); };
    // Groups are numbered without gaps: the next and the one before are one apart.
    h.next = [this](int after) -> std::optional<int> {
        if (company_group_store::load(*state_.conn, after + 1)) return after + 1;
        return std::nullopt;
    };
    h.previous = [this](int before) -> std::optional<int> {
        if (before > 1 && company_group_store::load(*state_.conn, before - 1)) return before - 1;
        return std::nullopt;
    };
    h.show = [this](int serial) {
        const bool shown = show_group(serial);
        follow_list_tab(false);
        return shown;
    };
    h.clear = [this] {
        empty_screen();
        follow_list_tab(false);
    };
    h.begin_new = [this] {
        begin_new();
        follow_list_tab(true);
    };
    h.save = [this] { return save(); };
    h.remove = [this] {
        // The group loaded, wherever another user's delete has moved it since.
        if (!company_group_store::remove(*state_.conn, loaded_, actor(), rights_guard::of(state_)))
            throw refusal{QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است . "), QString()};
    };
    // The groups after a deleted one move down into its number.
    h.after_delete = [this](int deleted) -> std::optional<int> {
        if (company_group_store::load(*state_.conn, deleted)) return deleted;
        return company_group_store::last_serial(*state_.conn);
    };
    h.instead_of_missing = [this] { return company_group_store::last_serial(*state_.conn); };
    h.delete_question = QStringLiteral("سند بطور كامل حذف ميگردد ..... ادامه");
    h.saved_notice = QStringLiteral("ذخيره شد");
    return h;
}

void company_collection::guarded(const std::function<void()>& action, const char* source) {
    ::guarded(this, QString::fromLatin1(source), action);
}

bool company_collection::show_group(int serial) {
    const auto g = company_group_store::load(*state_.conn, serial);
    filling_ = true;
    SSDBGrid1->setRowCount(0);
    filling_ = false;
    if (!g) return false;
    loaded_ = company_group_store::identify(*state_.conn, *g);
    mserial->setText(QString::number(g->serial));
    mname->setText(g->name);
    OLD_NAME->setText(g->name);
    fields::show_stored_text(mattach, g->attach);
    filling_ = true;
    for (const auto& [code, name] : g->members) {
        const int r = SSDBGrid1->rowCount();
        SSDBGrid1->insertRow(r);
        auto* code_item = new QTableWidgetItem(code);
        code_item->setData(Qt::UserRole, code);  // the line's accepted code, put back when a typed one is refused
        SSDBGrid1->setItem(r, 0, code_item);
        SSDBGrid1->setItem(r, 1, new QTableWidgetItem(name));
    }
    filling_ = false;
    keep_open_line();
    for (QWidget* w : std::initializer_list<QWidget*>{mserial, mname, mattach}) w->setEnabled(true);
    return true;
}

void company_collection::empty_screen() {
    // No group shown: no members either (the last group's lines go with it).
    filling_ = true;
    SSDBGrid1->setRowCount(0);
    filling_ = false;
    keep_open_line();
    mserial->setText(QStringLiteral("0"));
    mname->clear();
    mattach->clear();
    OLD_NAME->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{mserial, mname, mattach}) w->setEnabled(false);
}

void company_collection::keep_open_line() {
    // The grid always ends in an empty line to type the next member into; save skips it.
    const int last = SSDBGrid1->rowCount() - 1;
    const QTableWidgetItem* code = last >= 0 ? SSDBGrid1->item(last, 0) : nullptr;
    if (last >= 0 && (!code || code->text().trimmed().isEmpty())) return;
    const bool was_filling = filling_;
    filling_ = true;
    SSDBGrid1->insertRow(last + 1);
    SSDBGrid1->setItem(last + 1, 0, new QTableWidgetItem);
    auto* name = new QTableWidgetItem;
    name->setFlags(name->flags() & ~Qt::ItemIsEditable);  // the name follows the code
    SSDBGrid1->setItem(last + 1, 1, name);
    filling_ = was_filling;
}

bool company_collection::add_member(int company_code) {
    const auto c = company_store::load(*state_.conn, company_code);
    if (!c) {
        active_prompts().message(this, messages::invalid_code());
        return false;
    }
    keep_open_line();
    filling_ = true;
    const int r = SSDBGrid1->rowCount() - 1;
    SSDBGrid1->item(r, 0)->setText(QString::number(c->serial));
    SSDBGrid1->item(r, 1)->setText(c->name);
    filling_ = false;
    keep_open_line();
    return true;
}

void company_collection::code_edited(int row, int column) {
    if (filling_ || column != 0) return;
    guarded([this, row] {
        QTableWidgetItem* item = SSDBGrid1->item(row, 0);
        const QString code = item ? item->text().trimmed() : QString();
        filling_ = true;
        if (code.isEmpty()) {
            filling_ = false;
            return;
        }
        bool ok = false;
        const int n = code.toInt(&ok);
        const auto c = ok ? company_store::load(*state_.conn, n) : std::nullopt;
        if (!c) {
            // The line keeps the company it named: its code comes back (a new line's stays empty).
            item->setText(item->data(Qt::UserRole).toString());
            filling_ = false;
            active_prompts().message(this, messages::invalid_code());
            return;
        }
        auto* name = new QTableWidgetItem(c->name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        SSDBGrid1->setItem(row, 1, name);
        item->setData(Qt::UserRole, code);
        filling_ = false;
        keep_open_line();
    });
}

void company_collection::begin_new() {
    filling_ = true;
    SSDBGrid1->setRowCount(0);
    filling_ = false;
    keep_open_line();
    mserial->clear();
    mname->clear();
    mattach->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{mname, mattach}) w->setEnabled(true);
    SSDBGrid1->setEnabled(true);
    mname->setFocus();
}

std::optional<int> company_collection::save() {
    db::connection& conn = *state_.conn;
    const bool is_new = frame_->adding();
    const int shown = frame_->shown();
    company_group g;
    g.serial = shown;
    g.name = mname->text();
    g.attach = mattach->toPlainText().trimmed();
    for (int r = 0; r < SSDBGrid1->rowCount(); ++r) {
        const auto text = [this, r](int c) {
            return SSDBGrid1->item(r, c) ? SSDBGrid1->item(r, c)->text() : QString();
        };
        g.members.emplace_back(text(0), text(1));
    }
    if (const auto refusal = company_group_store::check_save(conn, g, is_new, OLD_NAME->text())) throw *refusal;
    // An edit goes to the group loaded, wherever another user's delete has moved it since.
    if (!is_new) {
        if (const auto saved = company_group_store::save(conn, g, &loaded_, actor(), rights_guard::of(state_)))
            return saved;
        if (!active_prompts().yes_no(this, QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات "
                                                          "روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه")))
            return std::nullopt;
        // From the yes on the screen enters a new group under the next number, also when the write
        // then fails.
        mserial->setText(QString::number(company_group_store::next_serial(conn)));
        frame_->continue_as_new();
    }
    return company_group_store::save(conn, g, nullptr, actor(), rights_guard::of(state_));
}

void company_collection::del_row() {
    // The question comes first, also when no line is selected: then yes removes nothing.
    if (!active_prompts().yes_no(this, QStringLiteral("انتخاب شده ها حذف ميگردند ..... آيا شما مطمئن هستيد"))) return;
    const auto selected = SSDBGrid1->selectionModel()->selectedRows();
    QList<int> rows;
    for (const QModelIndex& i : selected) rows << i.row();
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    filling_ = true;
    for (int r : rows) SSDBGrid1->removeRow(r);
    filling_ = false;
    keep_open_line();
}

}  // namespace session
