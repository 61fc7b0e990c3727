/*
 * Builds the company screen and gives the record frame the callbacks that page through, show,
 * clear, save and delete companies. A table of field descriptions creates the entry boxes, and a
 * binding with the same names moves values between the boxes and a company record. Showing a
 * company reads it from the store, keeps it as the last loaded record and puts its name in a
 * hidden box, which the save compares with the typed name. Coming back from the list tab to the
 * entry tab loads the company of the current row.
 */
#include "session/company.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "library/field_binding.h"
#include "platform/widgets/button_pictures.h"
#include "library/refusal.h"
#include "library/screen_description.h"
#include "library/screen_guard.h"
#include "library/user_prompts.h"
#include "platform/db/connection.h"
#include "platform/db/db_error.h"
#include "platform/widgets/named_controls.h"
#include "session/session_prompts.h"
#include "session/session_widgets.h"
#include "library/show_form.h"

namespace session {

namespace {

// One entry box of the screen. The name is read as Latin-1 and becomes both the object name and
// the key in fields_; the label is read as UTF-8.
struct field_spec {
    const char* name;
    const char* label;
    int max_length;
    int frame;           // the frame that holds it: 1, 2 and 3 on the entry page, 5 on the last
    bool lines = false;  // a box of several lines
};

// The order here is the order of the rows within each frame. The frame number has to be 1, 2, 3 or
// 5: the forms are looked up with QHash's operator[], which for another number, say 4, would give
// a null layout.
const field_spec field_specs[] = {
    {"mserial", "كد شركت", 10, 1},
    {"Mname", "نام شركت", 50, 1},
    {"mattach", "ملاحظات", 500, 1, true},
    {"mdescription1", "شرح 1 ", 50, 2},
    {"mdescription2", "شرح 2 ", 50, 2},
    {"mdescription3", "شرح 3 ", 50, 2},
    {"marm", "نام و محل فايل آرم شركت", 50, 3},
    {"MECONOMY", "شماره اقتصادي", 50, 5},
    {"mshenaseh", "شناسه ملي", 50, 5},
    {"MACTIVITY", "نوع فعاليت", 50, 5},
    {"MADDRESS", "آدرس", 100, 5, true},
    {"MSABAT", "شماره ثبت", 50, 5},
    {"MTEL", "تلفن", 50, 5},
    {"mfax", "فاكس", 50, 5},
    {"mpost", "كد پستي", 50, 5},
    {"mostan", "استان", 50, 5},
    {"mcityastan", "شهرستان", 50, 5},
    {"mcity", "شهر", 50, 5},
    {"mnagash", "کد نقش", 20, 5},
};

// The record buttons in the screen's order (the frame gives their texts and tips).
const QStringList button_order = {QStringLiteral("m_first"),  QStringLiteral("m_pre"),    QStringLiteral("m_next"),
                                  QStringLiteral("m_last"),   QStringLiteral("m_append"), QStringLiteral("m_update"),
                                  QStringLiteral("m_cancel"), QStringLiteral("m_delete")};

// Which control shows which column of the company row.
const field_binding<company_record>& company_fields() {
    // Built once, on the first call. The names repeat those in field_specs, so a box renamed or
    // added there needs the same change here to be filled, cleared and read back.
    static const auto b = field_binding<company_record>()
                              .integer(QStringLiteral("mserial"), &company_record::serial)
                              .text(QStringLiteral("Mname"), &company_record::name)
                              .text(QStringLiteral("mattach"), &company_record::attach)
                              .text(QStringLiteral("mdescription1"), &company_record::description1)
                              .text(QStringLiteral("mdescription2"), &company_record::description2)
                              .text(QStringLiteral("mdescription3"), &company_record::description3)
                              .text(QStringLiteral("marm"), &company_record::arm)
                              .text(QStringLiteral("MECONOMY"), &company_record::economy)
                              .text(QStringLiteral("mshenaseh"), &company_record::shenaseh)
                              .text(QStringLiteral("MACTIVITY"), &company_record::activity)
                              .text(QStringLiteral("MADDRESS"), &company_record::address)
                              .text(QStringLiteral("MSABAT"), &company_record::sabat)
                              .text(QStringLiteral("MTEL"), &company_record::tel)
                              .text(QStringLiteral("mfax"), &company_record::fax)
                              .text(QStringLiteral("mpost"), &company_record::post)
                              .text(QStringLiteral("mostan"), &company_record::ostan)
                              .text(QStringLiteral("mcityastan"), &company_record::cityastan)
                              .text(QStringLiteral("mcity"), &company_record::city)
                              .text(QStringLiteral("mnagash"), &company_record::nagash);
    return b;
}

}  // namespace

company::company(session_state& state, bool first_run, QWidget* parent) : serial_record_dialog(state, parent) {
    setObjectName(QStringLiteral("company"));
    setWindowTitle(QStringLiteral("تعريف موسسه / شركت & امكانات"));
    // Centred both ways once enlarged.
    set_placement(this, {2, true});
    setLayoutDirection(Qt::RightToLeft);
    first_run_ = first_run;
    // On the first run nobody is logged in who could hold the right, so it is not asked for.
    // write_rights() looks at first_run_ again at each save and delete.
    refused_ = !first_run && !state_.has_right(QStringLiteral("MENU_AMKAN_COMPANYS"));
    // The frame has to exist first, since the tabs and boxes below are created as its children.
    // The hooks capture only `this` and find the controls when they run, so they can be made
    // before the controls.
    make_frame({}, {}, hooks());

    SSTab1 = new QTabWidget(frame_);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    QWidget* pages[3] = {new QWidget, new QWidget, new QWidget};
    // The frames that group the fields: Frame1 to Frame3 on the entry page, Frame5 on the last.
    QHash<int, QFormLayout*> forms;
    QHash<int, QFrame*> frames;
    for (int n : {1, 2, 3, 5}) {
        auto* f = new QFrame(frame_);
        f->setObjectName(QStringLiteral("Frame%1").arg(n));
        f->setFrameShape(QFrame::StyledPanel);
        forms.insert(n, new QFormLayout(f));
        frames.insert(n, f);
    }
    for (const field_spec& f : field_specs) {
        QWidget* e = f.lines ? static_cast<QWidget*>(new QPlainTextEdit(frame_)) : new QLineEdit(frame_);
        e->setObjectName(QLatin1String(f.name));
        if (auto* box = qobject_cast<QPlainTextEdit*>(e)) box->setTabChangesFocus(true);
        fields::limit_length(e, f.max_length);
        forms[f.frame]->addRow(QString::fromUtf8(f.label), e);
        fields_.insert(QLatin1String(f.name), e);
        frame_->watch(e);
    }
    // The user does not type the code: it comes from the loaded record or is written here by
    // save().
    line(QStringLiteral("mserial"))->setReadOnly(true);
    // Holds the name as stored, so that save() can tell a renamed company from an unchanged one
    // and can put the old name back.
    OLD_NAME = new QLineEdit(frame_);
    OLD_NAME->setObjectName(QStringLiteral("OLD_NAME"));
    OLD_NAME->hide();
    auto* page0 = new QVBoxLayout(pages[0]);
    for (int n : {1, 2, 3}) page0->addWidget(frames[n]);
    auto* row = new QHBoxLayout;
    page0->addLayout(row);
    // The record buttons are pictures alone, their words the tips.
    frame_->set_record_button_look(record_screen::record_button_look::pictures);
    frame_->place_buttons(row, button_order);
    // The help button is its picture alone, its words the tip.
    QPushButton* help =
        widgets::list_button(frame_, "help", {"main_icon", 15}, QString(), QStringLiteral("راهنماي نرم افزار"));
    help->setAutoDefault(false);
    row->addWidget(help);
    // The decorative picture box.
    row->addWidget(widgets::list_label(frame_, "attach", {"ImageList1", 1}));
    // Column 0 is the name and column 1 the code. tab_changed() reads the code back from the text
    // of column 1, so this order must agree with fill_grid().
    SSDBGrid1 = widgets::table_box(pages[1], "SSDBGrid1", {QStringLiteral("نام شركت"), QStringLiteral("كد شركت")});
    SSDBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SSDBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    SSDBGrid1->horizontalHeader()->setStretchLastSection(true);
    // Moving in the list writes its position into the main window's record boxes.
    connect(SSDBGrid1, &QTableWidget::currentCellChanged, this,
            [this](int row) { show_record_position(SSDBGrid1->rowCount(), row); });
    (new QVBoxLayout(pages[1]))->addWidget(SSDBGrid1);
    (new QVBoxLayout(pages[2]))->addWidget(frames[5]);
    SSTab1->addTab(pages[0], QStringLiteral("ورود اطلاعات"));
    SSTab1->addTab(pages[1], QStringLiteral("ليست شركتها"));
    SSTab1->addTab(pages[2], QStringLiteral("اطلاعات تكميلي"));
    auto* content = new QVBoxLayout(frame_);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(SSTab1);

    // Connected after the pages are added, because QTabWidget emits currentChanged for its first
    // page and would run tab_changed() during construction.
    connect(SSTab1, &QTabWidget::currentChanged, this, &company::tab_changed);
    connect(help, &QPushButton::clicked, this, [this] {
        open_help(this, state_, QStringLiteral("تعريف موسسه / شركت & امكانات"), QStringLiteral("company"));
    });
    // fill_grid() and the hooks dereference state_.conn without a test of their own, so the first
    // load needs both the right and a connection. Otherwise the frame is given no serial.
    if (!refused_ && state_.conn) {
        frame_->guarded(QStringLiteral("load"), [this] {
            fill_grid();
            frame_->show_serial(company_store::last_serial(*state_.conn));
            SSTab1->setCurrentIndex(0);
        });
    } else {
        frame_->show_serial(std::nullopt);
    }
}

// The hooks read state_ and the shown code when they are called, not when they are made, so those
// that reach the store need a connection at that moment.
serial_record_frame::hooks company::hooks() {
    serial_record_frame::hooks h;
    h.first = [this] { return company_store::first_serial(*state_.conn); };
    h.last = [this] { return company_store::last_serial(*state_.conn); };
    h.next = [this](int after) { return company_store::serial_after(*state_.conn, after); };
    h.previous = [this](int before) { return company_store::serial_before(*state_.conn, before); };
    h.show = [this](int serial) { return show_company(serial); };
    h.clear = [this] { empty_screen(); };
    // Cancel shows the company shown before New again as it was loaded.
    h.show_loaded = [this]() -> std::optional<int> {
        if (!loaded_) return std::nullopt;
        const company_record c = *loaded_;
        show_loaded_company(c);
        return c.serial;
    };
    h.begin_new = [this] { begin_new(); };
    h.save = [this] { return save(); };
    h.usage = [this] { return company_store::usage_message(*state_.conn, frame_->shown()); };
    // The list is filled again so that the deleted company leaves it; if remove() throws, the list
    // stays as it was.
    h.remove = [this] {
        company_store::remove(*state_.conn, frame_->shown(), actor(), write_rights());
        fill_grid();
    };
    h.delete_question = QStringLiteral(" سند بطور كامل حذف ميگردد ..... ادامه ");
    h.saved_notice = QStringLiteral("ذخيره شد");
    h.deleted_notice = QStringLiteral(" حذف شد ");
    return h;
}

// Writes the whole list anew. setRowCount() drops surplus rows and setItem() deletes the item it
// replaces, so repeated calls neither pile up rows nor leak items.
void company::fill_grid() {
    const auto list = company_store::list(*state_.conn);
    SSDBGrid1->setRowCount(int(list.size()));
    for (int i = 0; i < int(list.size()); ++i) {
        SSDBGrid1->setItem(i, 0, new QTableWidgetItem(list[i].name));
        SSDBGrid1->setItem(i, 1, new QTableWidgetItem(QString::number(list[i].serial)));
    }
}

// Returns false when the store has no such company, and then leaves the boxes, OLD_NAME and
// loaded_ untouched.
bool company::show_company(int serial) {
    const auto c = company_store::load(*state_.conn, serial);
    if (!c) return false;
    loaded_ = *c;
    show_loaded_company(*c);
    return true;
}

void company::show_loaded_company(const company_record& c) {
    // Needed before a company is shown, because empty_screen() switches most boxes off and
    // begin_new() the code box.
    set_fields_enabled(true);
    company_fields().load(this, c);
    OLD_NAME->setText(c.name);
}

void company::empty_screen() {
    company_fields().clear(this);
    OLD_NAME->clear();
    // With nothing loaded, the show_loaded hook gives nullopt and cancel has no company to return
    // to.
    loaded_.reset();
    // The description lines and the logo box keep the state they had.
    static const QSet<QString> kept = {QStringLiteral("mdescription1"), QStringLiteral("mdescription2"),
                                       QStringLiteral("mdescription3"), QStringLiteral("marm")};
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it)
        if (!kept.contains(it.key())) it.value()->setEnabled(false);
}

QLineEdit* company::line(const QString& name) const {
    // Gives null for an unknown name and also for mattach and MADDRESS, which are QPlainTextEdit
    // boxes. The callers use the result unchecked, so pass only names of single-line boxes.
    return qobject_cast<QLineEdit*>(fields_.value(name));
}

void company::set_fields_enabled(bool on) {
    for (QWidget* e : std::as_const(fields_)) e->setEnabled(on);
}

void company::begin_new() {
    // loaded_ and OLD_NAME are left alone here, so that cancel can bring the earlier company back
    // without reading the database.
    company_fields().clear(this);
    // The save gives the code: the box stays disabled while a new company is typed.
    line(QStringLiteral("mserial"))->setEnabled(false);
    SSTab1->setCurrentIndex(0);
    line(QStringLiteral("Mname"))->setFocus();
}

std::optional<int> company::save() {
    db::connection& conn = *state_.conn;
    QLineEdit* name = line(QStringLiteral("Mname"));
    // A name of blanks alone counts as missing. The refusal carries the object name of the box it
    // concerns.
    if (name->text().trimmed().isEmpty()) throw refusal(company_store::name_missing_message(), name->objectName());
    bool is_new = frame_->adding();
    const int shown = frame_->shown();
    // A company already in use keeps its name. If the user agrees, the code and the stored name
    // are put back and only the other fields can change; declining returns nullopt before anything
    // is written.
    if (!is_new) {
        const QString usage = company_store::usage_message(conn, shown);
        if (!usage.isEmpty()) {
            active_prompts().message(this, usage);
            if (!active_prompts().yes_no(
                    this, QStringLiteral("كد شركت داراي سابقه ثبت ميباشد امكان تغيير نام شركت وجود ندارد") +
                              QLatin1Char('\n') +
                              QStringLiteral("در صورت تمايل به ثبت ساير مشخصات كليد تاييد را كليك نماييد")))
                return std::nullopt;
            line(QStringLiteral("mserial"))->setText(QString::number(shown));
            name->setText(OLD_NAME->text());
        }
    }
    // name_taken() gets no code to tell the company's own row by, so it is asked only for a new
    // company or a changed name. With "Alpha" stored, "Alpha " counts as unchanged because both
    // sides are trimmed, while "Beta" is looked up.
    if ((is_new || name->text().trimmed() != OLD_NAME->text().trimmed()) &&
        company_store::name_taken(conn, name->text()))
        throw refusal(company_store::name_repeated_message(), name->objectName());
    // For an existing company, a next code at or below the shown one is taken as a sign that the
    // company was deleted meanwhile. With 7 shown, a next code of 8 goes on as an update, while 7
    // leads to the question whether to save the screen as a new company.
    int next = company_store::next_serial(conn);
    if (is_new) {
        line(QStringLiteral("mserial"))->setText(QString::number(next));
    } else if (next <= shown) {
        if (!active_prompts().yes_no(this, QStringLiteral("سند فوق توسط كاربران ديگر حذف شده است . آيا مايليد اطلاعات "
                                                          "روي صفحه به عنوان سند جديد ذخيره گردد ..... ادامه")))
            return std::nullopt;
        // Asked again, because other users may have added companies while the question was open.
        next = company_store::next_serial(conn);
        line(QStringLiteral("mserial"))->setText(QString::number(next));
        // The store learns through is_new, and the frame through continue_as_new(), that the
        // record is now a new one.
        is_new = true;
        frame_->continue_as_new();
    }
    // Filled only now, when the code and name boxes have their final texts. The record does not
    // start from loaded_, so a member without a binding would keep its default value.
    company_record c;
    company_fields().read(this, c);
    const int saved = company_store::save(conn, c, is_new, actor(), write_rights());
    fill_grid();
    SSTab1->setEnabled(true);
    return saved;
}

void company::tab_changed(int index) {
    // currentChanged reports only the new tab, so the tab being left is remembered in last_tab_.
    const int previous = last_tab_;
    last_tab_ = index;
    if (frame_->adding() && index != 0) {
        // Only the entry tab comes back: the company being typed stays as it is.
        last_tab_ = 0;
        // This emits currentChanged at once and calls the method again with index 0. last_tab_ is
        // already 0 by then, so the inner call sees 0 as the previous tab and does not load a
        // listed company over the one being typed.
        SSTab1->setCurrentIndex(0);
        return;
    }
    frame_->guarded(QStringLiteral("SSTab1"), [&] {
        if (index == 1) {
            // Read again at each visit, so that changes made by other users show up before the
            // shown company is looked for.
            fill_grid();
            for (int r = 0; r < SSDBGrid1->rowCount(); ++r)
                if (SSDBGrid1->item(r, 1)->text().toInt() == frame_->shown()) SSDBGrid1->selectRow(r);
        } else if (index == 0 && previous == 1 && SSDBGrid1->currentRow() >= 0) {
            // Only a return from the list gets here; coming from the last tab leaves the boxes as
            // they are. Without a current row currentRow() is -1 and nothing is loaded.
            const int listed = SSDBGrid1->item(SSDBGrid1->currentRow(), 1)->text().toInt();
            // Typed edits of the company shown are dropped only when the user agrees.
            if (!frame_->may_drop_edits()) return;
            frame_->show_serial(listed);
        }
    });
}

}  // namespace session
