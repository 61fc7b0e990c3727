#include "masterdata/stock_part.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

#include "library/jalali_calendar.h"
#include "library/lookup_stamp_queries.h"
#include "library/show_form.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/master_audit.h"
#include "masterdata/master_refusal.h"
#include "masterdata/number_fields.h"
#include "masterdata/record_pictures_store.h"
#include "masterdata/screen_prompts.h"
#include "masterdata/stock_part_list_report.h"
#include "masterdata/stock_part_rules.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/grid_drop_down.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/text_format.h"
#include "shell/screen_registry.h"

namespace masterdata {

namespace {

const int item_pictures = 40;

QLineEdit* line(QWidget* parent, const char* name, int max_length) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(max_length);
    return e;
}

QLineEdit* amount(QWidget* parent, const char* name, int = 0) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A coded-list picker: its list is read again each time the user opens it.
class list_picker : public QComboBox {
public:
    using QComboBox::QComboBox;
    std::function<void()> before_popup;
    void showPopup() override {
        if (before_popup) before_popup();
        QComboBox::showPopup();
    }
};

QComboBox* picker(QWidget* parent, const char* name) {
    auto* c = new list_picker(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& caption) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

QPushButton* push(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QString whole_text(qint64 v) {
    return v == 0 ? QString() : widgets::format_number(QString::number(v), QStringLiteral("###,###"));
}
QString hundredths_text(qint64 v, const char* pattern) {
    return widgets::format_number(text::hundredths_literal(v), QString::fromLatin1(pattern));
}

}  // namespace

stock_part::stock_part(session_state& s, const QString& open_part_number, QWidget* parent)
    : master_data_screen(s, QStringLiteral("MENU_STOCK_UPDATEABLE"), QStringLiteral("MENU_STOCK_DELETEABLE"), parent),
      store_(master_context::from(s)) {
    setObjectName(QStringLiteral("stock_part"));
    setWindowTitle(QStringLiteral("فرم تعريف كالا & انبارداري "));
    numbers_ = new number_fields(this);
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);
    auto* entry = new QWidget;
    auto* find = new QWidget;
    auto* list = new QWidget;
    auto* picture = new QWidget;
    tabs_->addTab(entry, QStringLiteral("ورود اطلاعات"));
    tabs_->addTab(find, QStringLiteral("جستجو"));
    tabs_->addTab(list, QStringLiteral("ليست اطلاعات"));
    tabs_->addTab(picture, QStringLiteral("تصوير"));
    build_entry_tab(entry);
    build_search_tab(find);
    results_ = new widgets::data_grid(list);
    results_->setObjectName(QStringLiteral("SSDBGrid3"));
    results_->set_read_only(true);
    (new QVBoxLayout(list))->addWidget(results_);
    build_picture_tab(picture);
    for (QLineEdit* e :
         {mprice_, mmin_inv_, mmax_inv_, mlimit_inv_, morder_inv_, mprice1_, mprice2_, mstandard1_, mstandard2_,
          mmin_inv1_, mmin_inv2_, mmax_inv1_, mmax_inv2_, mlimit_inv1_, mlimit_inv2_, morder_inv1_, morder_inv2_})
        numbers_->add(e, number_fields::whole());
    numbers_->add(mstandard_, number_fields::standard());
    numbers_->add(mzarib1_, number_fields::factor());
    numbers_->add(mzarib2_, number_fields::factor());
    numbers_->add(marzesh_number_, number_fields::percent());
    numbers_->add(mgardesh_, {QString(), 2, QString(), 2, 0});
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) { on_tab_changed(i); });

    build_drop_downs();
    use_saved_layout(places_, QStringLiteral("stock_part.grd"));
    use_saved_layout(similar_, QStringLiteral("stock_part1.grd"));
    use_saved_layout(results_, QStringLiteral("stock_part2.grd"));
    mattach_->installEventFilter(this);
    guarded(QStringLiteral("load"), [&] {
        fill_pickers();
        const QString wanted = open_part_number.trimmed();
        std::optional<QString> code;
        if (!wanted.isEmpty() && store_.code_exists(wanted)) code = wanted;
        if (!code) code = store_.last_code();
        show_or_empty(code);
        mnumber1_->setText(QStringLiteral("%"));
    });
}

void stock_part::build_entry_tab(QWidget* page) {
    auto* grid = new QGridLayout(page);
    mnumber_ = line(page, "mnumber", 20);
    mname_ = line(page, "mname", 100);
    miran_code_ = line(page, "miran_code", 20);
    mnagash_ = line(page, "mnagash", 20);
    mbarcode_ = line(page, "mbarcode", 20);
    mbarcode_view_ = line(page, "mbarcode_view", 20);
    mbarcode_view_->setReadOnly(true);
    mbarcode_view_->setVisible(QFont(QStringLiteral("IDAutomationHC39M Free Version")).exactMatch());
    auto* build = push(page, "build", QStringLiteral("..."));
    build->setToolTip(QStringLiteral("ساختن کد کالا بر اساس طبقه و گروه هاي اصلي و فرعي"));
    auto* make_name = push(page, "SSCommand13", QStringLiteral("Make"));
    make_name->setToolTip(QStringLiteral("ساختن نام کالا بر اساس طبقه و گروه هاي اصلي و فرعي"));
    mtabag_ = picker(page, "mtabag");
    mband_ = picker(page, "mband");
    mband1_ = picker(page, "mband1");
    mband2_ = picker(page, "mband2");
    mcountry_ = picker(page, "mcountry");
    munit_ = picker(page, "munit");
    munit1_ = picker(page, "munit1");
    munit2_ = picker(page, "munit2");
    mzarib1_ = amount(page, "mzarib1", 2);
    mzarib2_ = amount(page, "mzarib2", 2);
    mstandard_ = amount(page, "mstandard", 2);
    mprice_ = amount(page, "mprice");
    marzesh_number_ = amount(page, "marzesh_number");
    marzesh_number_->setMaxLength(2);
    mgardesh_ = amount(page, "mgardesh");
    mgardesh_->setMaxLength(2);
    mdate_ = new widgets::jalali_date_edit(page);
    mdate_->setObjectName(QStringLiteral("mdate"));
    mactive_ = check(page, "mactive", QStringLiteral("كالاي فعال"));
    mkhadamat_ = check(page, "mkhadamat", QStringLiteral("خدمات"));
    marzesh_ = check(page, "marzesh", QStringLiteral("عدم تعلق ارزش افزوده"));
    f_product_ = check(page, "mactive_PRODUCT", QStringLiteral("محصول"));
    f_stock_ = check(page, "mACTIVE_STOCK", QStringLiteral("انبار"));
    f_amval_ = check(page, "mACTIVE_AMVAL", QStringLiteral("اموال"));
    f_kharid_ = check(page, "mACTIVE_KHARID", QStringLiteral("خريد"));
    f_sale_ = check(page, "mACTIVE_SALE", QStringLiteral("فروش"));
    f_mavad_ = check(page, "mACTIVE_MAVAD", QStringLiteral("مواد اوليه"));

    int r = 0;
    auto pair = [&](const QString& caption, QWidget* w, int col) {
        grid->addWidget(new QLabel(caption, page), r, col);
        grid->addWidget(w, r, col + 1);
    };
    pair(QStringLiteral("كد كالا"), mnumber_, 0);
    grid->addWidget(build, r, 2);
    pair(QStringLiteral("نام كالا"), mname_, 3);
    grid->addWidget(make_name, r++, 5);
    pair(QStringLiteral("شناسه کالا"), miran_code_, 0);
    pair(QStringLiteral("کد نقش"), mnagash_, 3);
    ++r;
    pair(QStringLiteral("طبقه اصلي"), mtabag_, 0);
    pair(QStringLiteral("گروه اصلي"), mband_, 3);
    ++r;
    pair(QStringLiteral("گروه فرعي 1"), mband1_, 0);
    pair(QStringLiteral("گروه فرعي 2"), mband2_, 3);
    ++r;
    pair(QStringLiteral("كشور سازنده"), mcountry_, 0);
    pair(QStringLiteral("واحد اصلي"), munit_, 3);
    ++r;
    pair(QStringLiteral("واحد فرعي 1"), munit1_, 0);
    pair(QStringLiteral("ضريب"), mzarib1_, 3);
    ++r;
    pair(QStringLiteral("واحد فرعي 2"), munit2_, 0);
    pair(QStringLiteral("ضريب"), mzarib2_, 3);
    ++r;
    pair(QStringLiteral("قيمت استاندارد "), mstandard_, 0);
    pair(QStringLiteral("قيمت فروش "), mprice_, 3);
    ++r;
    pair(QStringLiteral("باركد "), mbarcode_, 0);
    grid->addWidget(mbarcode_view_, r, 2);
    pair(QStringLiteral("ارزش افزوده"), marzesh_number_, 3);
    ++r;
    pair(QStringLiteral("دوره گردش"), mgardesh_, 0);
    pair(QStringLiteral("تاريخ ايجاد"), mdate_, 3);
    ++r;
    auto* flags = new QHBoxLayout;
    for (QCheckBox* c : {mactive_, mkhadamat_, marzesh_, f_product_, f_stock_, f_amval_, f_kharid_, f_sale_, f_mavad_})
        flags->addWidget(c);
    grid->addLayout(flags, r++, 0, 1, 6);

    places_ = new widgets::data_grid(page);
    places_->setObjectName(QStringLiteral("SSDBGrid1"));
    places_->set_columns({grid_col(QStringLiteral("stock"), QStringLiteral("انبار")),
                          grid_col(QStringLiteral("vorood"), QStringLiteral("ورودي")),
                          grid_col(QStringLiteral("room"), QStringLiteral("اتاق")),
                          grid_col(QStringLiteral("ghafas"), QStringLiteral("قفسه")),
                          grid_col(QStringLiteral("radif"), QStringLiteral("رديف")),
                          grid_col(QStringLiteral("stock_code"), QStringLiteral("كد انبار"), 60, false)});
    similar_ = new widgets::data_grid(page);
    similar_->setObjectName(QStringLiteral("SSDBGrid2"));
    similar_->set_columns({grid_col(QStringLiteral("number"), QStringLiteral("كد كالا")),
                           grid_col(QStringLiteral("name"), QStringLiteral("نام كالا"))});
    for (widgets::data_grid* g : {places_, similar_}) {
        g->set_allow_add_new(true);
        g->set_allow_delete(true);
    }
    grid->addWidget(new QLabel(QStringLiteral("محلهاي استقرار كالا"), page), r, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("كالاهاي مشابه"), page), r++, 3, 1, 3);
    grid->addWidget(places_, r, 0, 1, 3);
    grid->addWidget(similar_, r++, 3, 1, 3);

    auto* inner = new QTabWidget(page);
    inner->setObjectName(QStringLiteral("SSTab2"));
    mattach_ = new QPlainTextEdit;
    mattach_->setObjectName(QStringLiteral("mattach"));
    inner->addTab(mattach_, QStringLiteral("ملاحظات"));
    auto* stock_page = new QWidget;
    auto* stock_form = new QFormLayout(stock_page);
    auto ro = [&](const char* name, const QString& caption) {
        QLineEdit* e = line(stock_page, name, 30);
        e->setReadOnly(true);
        stock_form->addRow(caption, e);
        return e;
    };
    mf_quantity_ = ro("mf_quantity", QStringLiteral("م قطعي "));
    mquantity_ = ro("mquantity", QStringLiteral("م رزرو"));
    mmax_kharid_ = ro("mmax_kharid", QStringLiteral("بالاترين خريد"));
    mlast_kharid_ = ro("mlast_kharid", QStringLiteral("آخرين خريد"));
    mmax_sale_ = ro("mmax_sale", QStringLiteral("بالاترين فروش"));
    mlast_sale_ = ro("mlast_sale", QStringLiteral("آخرين فروش"));
    inner->addTab(stock_page, QStringLiteral("موجودي"));
    auto* supply = new QWidget;
    auto* supply_form = new QFormLayout(supply);
    mmin_inv_ = amount(supply, "mmin_inv");
    mmax_inv_ = amount(supply, "mmax_inv");
    mlimit_inv_ = amount(supply, "mlimit_inv");
    morder_inv_ = amount(supply, "morder_inv");
    supply_form->addRow(QStringLiteral("حداقل موجودي "), mmin_inv_);
    supply_form->addRow(QStringLiteral("حداكثر موجودي "), mmax_inv_);
    supply_form->addRow(QStringLiteral("نقطه سفارش"), mlimit_inv_);
    supply_form->addRow(QStringLiteral("ميزان سفارش"), morder_inv_);
    inner->addTab(supply, QStringLiteral("تداركات"));
    auto* tech = new QWidget;
    auto* tech_form = new QFormLayout(tech);
    mfanni_ = line(tech, "mfanni", 100);
    mname_latin_ = line(tech, "mname_latin", 40);
    mnumber_latin_ = line(tech, "mnumber_latin", 40);
    tech_form->addRow(QStringLiteral("مشخصات فني"), mfanni_);
    tech_form->addRow(QStringLiteral("نام بين المللي"), mname_latin_);
    tech_form->addRow(QStringLiteral("كد بين المللي"), mnumber_latin_);
    inner->addTab(tech, QStringLiteral("مشخصات فني"));
    shakhes_ = new widgets::data_grid;
    shakhes_->setObjectName(QStringLiteral("SSDBGrid_shakhes"));
    shakhes_->set_columns({grid_col(QStringLiteral("shakhes"), QStringLiteral("شاخص كالا")),
                           grid_col(QStringLiteral("description"), QStringLiteral("تعريف"))});
    shakhes_->set_allow_add_new(true);
    shakhes_->set_allow_delete(true);
    inner->addTab(shakhes_, QStringLiteral("تكميلي"));
    grid->addWidget(inner, r++, 0, 1, 6);
    grid->addWidget(record_buttons(), r++, 0, 1, 6);

    for (QWidget* w : std::initializer_list<QWidget*>{
             mnumber_,   mname_,      miran_code_,     mnagash_,  mbarcode_,    build,         mtabag_,    mband_,
             mband1_,    mband2_,     mcountry_,       munit_,    munit1_,      munit2_,       mzarib1_,   mzarib2_,
             mstandard_, mprice_,     marzesh_number_, mgardesh_, mdate_,       mactive_,      mkhadamat_, marzesh_,
             f_product_, f_stock_,    f_amval_,        f_kharid_, f_sale_,      f_mavad_,      mattach_,   mmin_inv_,
             mmax_inv_,  mlimit_inv_, morder_inv_,     mfanni_,   mname_latin_, mnumber_latin_})
        watch(w);
    for (widgets::data_grid* g : {places_, similar_, shakhes_}) watch(g);

    for (QLineEdit* key : {mnumber_, mnumber_latin_, miran_code_, mbarcode_}) key->installEventFilter(this);
    find_box_ = new QLineEdit(page);
    find_box_->hide();
    find_box_->installEventFilter(this);
    // The list editors beside the pickers, each behind its base-data right.
    const struct {
        const char* button;
        QString right;
        const char* screen;
        QComboBox* beside;
    } editors[] = {{"SSCommand2", QStringLiteral("اطلاعات پايه - طبقه اصلي"), "list_tabag_part", mtabag_},
                   {"SSCommand3", QStringLiteral("اطلاعات پايه - گروه اصلي"), "list_group_part", mband_},
                   {"SSCommand4", QStringLiteral("اطلاعات پايه - گروه فرعي 1"), "list_group1_part", mband1_},
                   {"SSCommand11", QStringLiteral("اطلاعات پايه - گروه فرعي 2"), "list_group2_part", mband2_},
                   {"SSCommand12", QStringLiteral("اطلاعات پايه - کشور سازنده"), "list_country", mcountry_},
                   {"SSCommand1", QStringLiteral("اطلاعات پايه - واحد کالا"), "list_unit_part", munit_},
                   {"SSCommand15", QStringLiteral("اطلاعات پايه - واحد کالا"), "list_unit_part2", munit_}};
    auto* editor_row = new QHBoxLayout;
    for (const auto& e : editors) {
        QPushButton* b = push(page, e.button, QString(e.right).remove(QStringLiteral("اطلاعات پايه - ")));
        if (QLatin1String(e.button) == QLatin1String("SSCommand1"))
            b->setText(QStringLiteral("تعريف واحد کالا - سامانه موديان"));
        if (QLatin1String(e.button) == QLatin1String("SSCommand15"))
            b->setText(QStringLiteral("تعريف واحد کالا - سامانه تجارت"));
        b->setToolTip(e.right);
        editor_row->addWidget(b);
        const QString right = e.right;
        const QString screen = QString::fromLatin1(e.screen);
        connect(b, &QPushButton::clicked, this, [this, right, screen] { open_list_editor(right, screen); });
    }
    grid->addLayout(editor_row, r++, 0, 1, 6);
    connect(build, &QPushButton::clicked, this, [this] { on_build_code(); });
    connect(make_name, &QPushButton::clicked, this, [this] {
        mname_->setText(build_item_name(read_fields()));
        mname_->setFocus();
    });
    // Leaving the date box checks the date; leaving a free-text box checks its text.
    connect(mdate_, &QLineEdit::editingFinished, this, [this] {
        const QString problem = jalali_date_error(mdate_->date_text());
        if (problem.isEmpty()) return;
        prompts().message(this, problem);
        mdate_->setFocus();
    });
    connect(mfanni_, &QLineEdit::editingFinished, this, [this] {
        if (is_safe_text_rule(mfanni_->text())) return;
        prompts().message(this, unsafe_text_message());
        mfanni_->setFocus();
    });
    connect(mbarcode_, &QLineEdit::textChanged, this,
            [this](const QString& t) { mbarcode_view_->setText(t.trimmed()); });
    // A picker's value can only come from its list (or be the stored one).
    for (QComboBox* p : {mtabag_, mband_, mband1_, mband2_, mcountry_, munit_, munit1_, munit2_}) {
        connect(p->lineEdit(), &QLineEdit::editingFinished, this, [this, p] {
            if (!picker_accepts(p)) {
                prompts().message(this, stock_part_msg::invalid_entry);
                p->setFocus();
            }
        });
    }
}

void stock_part::build_search_tab(QWidget* page) {
    auto* form = new QGridLayout(page);
    mnumber1_ = line(page, "mnumber1", 20);
    mname1_ = line(page, "mname1", 40);
    mfanni1_ = line(page, "mfanni1", 100);
    mbarcode1_ = line(page, "mbarcode1", 20);
    mtarif_ = line(page, "mtarif", 20);
    miran_code1_ = line(page, "miran_code1", 20);
    mname_latin1_ = line(page, "mname_latin1", 40);
    mnumber_latin1_ = line(page, "mnumber_latin1", 40);
    comment_ = line(page, "comment", 100);
    mtabag1_ = picker(page, "mtabag1");
    mband_1_ = picker(page, "mband_1");
    mband_2_ = picker(page, "mband_2");
    mband_3_ = picker(page, "mband_3");
    munit_1_ = picker(page, "munit_1");
    mcountry1_ = picker(page, "mcountry1");
    mshakhes1_ = picker(page, "mshakhes1");
    mdate1_ = new widgets::jalali_date_edit(page);
    mdate1_->setObjectName(QStringLiteral("mdate1"));
    mdate2_ = new widgets::jalali_date_edit(page);
    mdate2_->setObjectName(QStringLiteral("mdate2"));
    int r = 0;
    auto pair = [&](const QString& caption, QWidget* w, int col) {
        form->addWidget(new QLabel(caption, page), r, col);
        form->addWidget(w, r, col + 1);
    };
    // A range: the two boxes and the button "تا" that copies the first into the second.
    auto range = [&](const QString& caption, const char* from, const char* to, const char* copy, QLineEdit*& a,
                     QLineEdit*& b) {
        a = amount(page, from);
        b = amount(page, to);
        QPushButton* c = push(page, copy, QStringLiteral("تا"));
        pair(caption, a, 0);
        form->addWidget(c, r, 2);
        form->addWidget(b, r++, 3);
        connect(c, &QPushButton::clicked, this, [a, b] { b->setText(a->text()); });
    };
    pair(QStringLiteral("كد كالا"), mnumber1_, 0);
    pair(QStringLiteral("نام كالا"), mname1_, 2);
    ++r;
    pair(QStringLiteral("طبقه كالا"), mtabag1_, 0);
    pair(QStringLiteral("گروه كالا"), mband_1_, 2);
    ++r;
    pair(QStringLiteral("گروه فرعي 1"), mband_2_, 0);
    pair(QStringLiteral("گروه فرعي 2"), mband_3_, 2);
    ++r;
    pair(QStringLiteral("واحد كالا"), munit_1_, 0);
    pair(QStringLiteral("كشور سازنده"), mcountry1_, 2);
    ++r;
    pair(QStringLiteral("مشخصات فني"), mfanni1_, 0);
    pair(QStringLiteral("باركد "), mbarcode1_, 2);
    ++r;
    pair(QStringLiteral("كد بين المللي"), mnumber_latin1_, 0);
    pair(QStringLiteral("نام بين المللي"), mname_latin1_, 2);
    ++r;
    pair(QStringLiteral("شاخص كالا"), mshakhes1_, 0);
    pair(QStringLiteral("تعريف"), mtarif_, 2);
    ++r;
    pair(QStringLiteral("شناسه کالا"), miran_code1_, 0);
    ++r;
    range(QStringLiteral("از قيمت استاندارد"), "mstandard1", "mstandard2", "SSCommand7", mstandard1_, mstandard2_);
    range(QStringLiteral("از قيمت فروش"), "mprice1", "mprice2", "SSCommand6", mprice1_, mprice2_);
    range(QStringLiteral("از حداقل موجودي"), "mmin_inv1", "mmin_inv2", "SSCommand10", mmin_inv1_, mmin_inv2_);
    range(QStringLiteral("از حداكثر موجودي"), "mmax_inv1", "mmax_inv2", "SSCommand5", mmax_inv1_, mmax_inv2_);
    range(QStringLiteral("از نقطه سفارش"), "mlimit_inv1", "mlimit_inv2", "SSCommand9", mlimit_inv1_, mlimit_inv2_);
    range(QStringLiteral("از ميزان سفارش"), "morder_inv1", "morder_inv2", "SSCommand8", morder_inv1_, morder_inv2_);
    pair(QStringLiteral("از تاريخ ايجاد"), mdate1_, 0);
    QPushButton* copy_date = push(page, "SSCommand14", QStringLiteral("تا"));
    form->addWidget(copy_date, r, 2);
    form->addWidget(mdate2_, r++, 3);
    connect(copy_date, &QPushButton::clicked, this, [this] { mdate2_->set_date_text(mdate1_->date_text()); });
    auto* flags = new QGridLayout;
    mactive1_ = check(page, "mactive1", QStringLiteral("كالاي فعال"));
    mun_active1_ = check(page, "mun_active1", QStringLiteral("كالاي غير فعال"));
    mkhadamat1_ = check(page, "mkhadamat1", QStringLiteral("فقط خدمات"));
    marzesh1_ = check(page, "marzesh1", QStringLiteral("عدم تعلق ارزش افزوده"));
    with_shenaseh_ = check(page, "with_shenaseh", QStringLiteral("با شناسه کالا"));
    without_shenaseh_ = check(page, "without_shenaseh", QStringLiteral("بدون شناسه کالا"));
    s_mavad_ = check(page, "mactive_mavad1", QStringLiteral("مواد اوليه"));
    s_sale_ = check(page, "mactive_sale1", QStringLiteral("فروش"));
    s_kharid_ = check(page, "mactive_kharid1", QStringLiteral("خريد"));
    s_amval_ = check(page, "mactive_amval1", QStringLiteral("اموال"));
    s_stock_ = check(page, "mactive_stock1", QStringLiteral("انبار"));
    s_product_ = check(page, "mactive_product1", QStringLiteral("محصول"));
    int i = 0;
    for (QCheckBox* c : {mactive1_, mun_active1_, mkhadamat1_, marzesh1_, with_shenaseh_, without_shenaseh_, s_mavad_,
                         s_sale_, s_kharid_, s_amval_, s_stock_, s_product_}) {
        flags->addWidget(c, i / 6, i % 6);
        ++i;
    }
    form->addLayout(flags, r++, 0, 1, 4);
    // Either identifier box unticks the other.
    connect(with_shenaseh_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) without_shenaseh_->setChecked(false);
    });
    connect(without_shenaseh_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) with_shenaseh_->setChecked(false);
    });
    pair(QStringLiteral("ملاحظات"), comment_, 0);
    ++r;
    auto* calc = push(page, "m_calc", QStringLiteral("محاسبه"));
    auto* sendto = push(page, "sendto", QStringLiteral("انتقال به مجموع کالا"));
    form->addWidget(calc, r, 0);
    QPushButton* undo = button("m_undo");
    undo->setParent(page);
    undo->show();
    form->addWidget(undo, r, 1);
    form->addWidget(sendto, r, 2);
    connect(calc, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("m_calc"), [this] { search(); }); });
    connect(undo, &QPushButton::clicked, this, [this] { on_clear_search(); });
    connect(sendto, &QPushButton::clicked, this,
            [this] { guarded(QStringLiteral("sendto"), [this] { on_send_to_mix(); }); });
}

void stock_part::build_picture_tab(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    view_ = new QLabel(page);
    view_->setObjectName(QStringLiteral("ImgEdit1"));
    view_->setMinimumSize(320, 240);
    view_->setAlignment(Qt::AlignCenter);
    v->addWidget(view_, 1);
    auto* row = new QHBoxLayout;
    struct b {
        const char* name;
        QString caption;
        void (stock_part::*slot)();
    };
    const b buttons[] = {{"mfind", QStringLiteral("انتخاب"), &stock_part::picture_choose},
                         {"mscanner", QStringLiteral("اسكنر"), &stock_part::picture_scan},
                         {"mzoom", QStringLiteral("بزرگ نمايي"), nullptr},
                         {"mclear", QStringLiteral("پاك كن"), &stock_part::clear_view},
                         {"picture_save", QStringLiteral("ذخيره تصوير"), &stock_part::picture_save},
                         {"picture_delete", QStringLiteral("حذف تصوير"), &stock_part::picture_delete},
                         {"picture_pre", QStringLiteral("تصوير قبلي"), &stock_part::picture_previous},
                         {"picture_next", QStringLiteral("تصوير بعدي"), &stock_part::picture_next},
                         {"mprint", QString(), &stock_part::picture_print}};
    for (const b& x : buttons) {
        QPushButton* p = push(page, x.name, x.caption);
        row->addWidget(p);
        if (x.slot) {
            auto slot = x.slot;
            connect(p, &QPushButton::clicked, this,
                    [this, slot, p] { guarded(p->objectName(), [this, slot] { (this->*slot)(); }); });
        } else {
            connect(p, &QPushButton::clicked, this, [this] {
                if (!image_.isNull())
                    view_->setPixmap(QPixmap::fromImage(image_).scaled(view_->size(), Qt::KeepAspectRatio));
            });
        }
    }
    v->addLayout(row);
}

void stock_part::build_drop_downs() {
    similar_list_ = new widgets::grid_drop_down(this);
    similar_list_->setObjectName(QStringLiteral("SSDBDropDown1"));
    similar_list_->set_columns({grid_col(QStringLiteral("number"), QStringLiteral("كد كالا")),
                                grid_col(QStringLiteral("name"), QStringLiteral("نام كالا"), 200),
                                grid_col(QStringLiteral("tabag"), QStringLiteral("tabag")),
                                grid_col(QStringLiteral("band"), QStringLiteral("band")),
                                grid_col(QStringLiteral("unit"), QStringLiteral("unit"))});
    similar_list_->set_value_column(QStringLiteral("name"));
    similar_list_->set_search_mode(widgets::lookup_combo::search_mode::contains);
    similar_->attach_drop_down(QStringLiteral("name"), similar_list_);
    connect(similar_list_, &widgets::grid_drop_down::opened, this,
            [this] { guarded(QStringLiteral("SSDBDropDown1"), [this] { refresh_item_list(); }); });
    connect(similar_list_, &widgets::grid_drop_down::chosen, this, [this](int pos) {
        const int row = similar_->current_row();
        if (row < 0 || pos < 0) return;
        similar_->set_text(row, QStringLiteral("number"),
                           similar_list_->rows().value_at(pos, QStringLiteral("number")).toString().trimmed());
        similar_->set_text(row, QStringLiteral("name"),
                           similar_list_->rows().value_at(pos, QStringLiteral("name")).toString().trimmed());
    });
    // A typed name must be an item's exact name.
    similar_list_->set_validate([this](const QString& typed) {
        const int row = similar_->current_row();
        const QString name = typed.trimmed();
        if (name.isEmpty()) {
            if (row >= 0) similar_->set_text(row, QStringLiteral("number"), QString());
            return true;
        }
        if (similar_list_->rows().empty() || !similar_list_->find_equal(QStringLiteral("name"), name)) {
            similar_list_->set_position(similar_list_->rows().empty() ? -1 : 0);
            prompts().message(this, stock_part_msg::invalid_entry);
            return false;
        }
        if (row >= 0)
            similar_->set_text(row, QStringLiteral("number"),
                               similar_list_->rows()
                                   .value_at(similar_list_->position(), QStringLiteral("number"))
                                   .toString()
                                   .trimmed());
        return true;
    });

    stock_list_ = new widgets::grid_drop_down(this);
    stock_list_->setObjectName(QStringLiteral("stock_DropDown"));
    stock_list_->set_columns({grid_col(QStringLiteral("serial"), QStringLiteral("كد انبار")),
                              grid_col(QStringLiteral("name"), QStringLiteral("نام انبار"))});
    stock_list_->set_value_column(QStringLiteral("name"));
    places_->attach_drop_down(QStringLiteral("stock"), stock_list_);
    connect(stock_list_, &widgets::grid_drop_down::chosen, this, [this](int pos) {
        const int row = places_->current_row();
        if (row < 0 || pos < 0) return;
        places_->set_text(row, QStringLiteral("stock"),
                          stock_list_->rows().value_at(pos, QStringLiteral("name")).toString().trimmed());
        places_->set_text(row, QStringLiteral("stock_code"),
                          stock_list_->rows().value_at(pos, QStringLiteral("serial")).toString().trimmed());
    });
    // The indicator names offered in the first column of the indicator grid (list 69).
    auto* indicator_list = new widgets::grid_drop_down(this);
    indicator_list->setObjectName(QStringLiteral("shakhes_DropDown"));
    indicator_list->set_columns({grid_col(QStringLiteral("explain"), QStringLiteral("شاخص كالا"), 200)});
    indicator_list->set_value_column(QStringLiteral("explain"));
    shakhes_->attach_drop_down(QStringLiteral("shakhes"), indicator_list);
    connect(indicator_list, &widgets::grid_drop_down::chosen, this, [this, indicator_list](int pos) {
        const int row = shakhes_->current_row();
        if (row >= 0 && pos >= 0)
            shakhes_->set_text(row, QStringLiteral("shakhes"),
                               indicator_list->rows().value_at(pos, QStringLiteral("explain")).toString().trimmed());
    });
    guarded(QStringLiteral("load"), [this, indicator_list] {
        std::vector<QVector<QVariant>> indicators;
        for (const coded_list_entry& e : file_list_group(*store_.context().conn, 69, store_.context().company))
            indicators.push_back({e.explain});
        indicator_list->set_rows(db::row_set({QStringLiteral("explain")}, indicators));
        std::vector<QVector<QVariant>> rows;
        for (const auto& [code, name] : store_.warehouses()) rows.push_back({code, name});
        stock_list_->set_rows(db::row_set({QStringLiteral("serial"), QStringLiteral("name")}, rows));
        similar_list_->set_rows(list_part(*store_.context().conn, store_.context().company));
        // The list just read is the one this session has seen.
        lookup_is_stale(session().lookup_stamps, *store_.context().conn, QStringLiteral("stock_part"),
                        store_.context().company);
    });
}

bool stock_part::refresh_item_list() {
    db::connection& c = *store_.context().conn;
    if (!lookup_is_stale(session().lookup_stamps, c, QStringLiteral("stock_part"), store_.context().company))
        return false;
    similar_list_->set_rows(list_part(c, store_.context().company));
    similar_list_->reset();
    return true;
}

void stock_part::open_list_editor(const QString& right_text, const QString& screen) {
    guarded(QStringLiteral("list_editor"), [&] {
        if (!store_.has_base_data_right(right_text)) {
            prompts().notice(
                this, QStringLiteral(" براي اجراي اين فرم دسترسي نداريد ... لطفا به فرم تعريف کاربر مراجعه نماييد "));
            return;
        }
        if (QWidget* w = screen_registry::create(screen, nullptr)) {
            w->setAttribute(Qt::WA_DeleteOnClose);
            show_form(w);
        }
    });
}

void stock_part::find_by_key(const QString& column, const QString& typed) {
    guarded(QStringLiteral("find"), [&] {
        if (auto code = store_.find_code_by(column, typed)) {
            show_or_empty(*code);
            return;
        }
        QString notice = QStringLiteral(" اين شماره وجود ندارد ");
        if (column == QLatin1String("number")) notice = QStringLiteral(" اين شماره كالا وجود ندارد ");
        if (column == QLatin1String("barcode")) notice = QStringLiteral(" اين شماره بارکد كالا وجود ندارد ");
        prompts().notice(this, notice);
    });
}

bool stock_part::eventFilter(QObject* watched, QEvent* event) {
    static const QHash<QString, QString> keys{{QStringLiteral("mnumber"), QStringLiteral("number")},
                                              {QStringLiteral("mnumber_latin"), QStringLiteral("number_latin")},
                                              {QStringLiteral("miran_code"), QStringLiteral("iran_code")},
                                              {QStringLiteral("mbarcode"), QStringLiteral("barcode")}};
    if (event->type() == QEvent::MouseButtonDblClick && !adding()) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && keys.contains(field->objectName())) {
            // The find box lies over the field, with the field's text.
            static const QHash<QString, QString> boxes{
                {QStringLiteral("mnumber"), QStringLiteral("mfind_sanad")},
                {QStringLiteral("mnumber_latin"), QStringLiteral("mfind_number")},
                {QStringLiteral("miran_code"), QStringLiteral("mfind_iran_code")},
                {QStringLiteral("mbarcode"), QStringLiteral("mfind_barcode")}};
            find_box_->setObjectName(boxes.value(field->objectName()));
            find_box_->setProperty("key", keys.value(field->objectName()));
            find_box_->setProperty("field", field->objectName());
            find_box_->setGeometry(field->geometry());
            find_box_->setText(field->text());
            find_box_->show();
            find_box_->raise();
            find_box_->setFocus();
            return true;
        }
    }
    if (watched == mattach_) {
        // The remark holds no typed line breaks, and its text passes the text check on leaving.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
        }
        if (event->type() == QEvent::FocusOut && !is_safe_text_rule(mattach_->toPlainText())) {
            prompts().message(this, unsafe_text_message());
            mattach_->setFocus();
        }
    }
    if (watched == find_box_ && event->type() == QEvent::FocusOut) {
        find_box_->hide();
        const QString typed = find_box_->text().trimmed();
        auto* field = findChild<QLineEdit*>(find_box_->property("field").toString());
        if (!typed.isEmpty() && field && typed != field->text())
            find_by_key(find_box_->property("key").toString(), typed);
    }
    return master_data_screen::eventFilter(watched, event);
}

void stock_part::fill_picker(QComboBox* box, int kind, bool with_code) {
    const auto entries = file_list_group(*store_.context().conn, kind, store_.context().company);
    if (entries.empty()) return;  // an empty list leaves the previous one in place
    const QString kept = box->currentText();
    box->clear();
    for (const coded_list_entry& e : entries) box->addItem(e.explain, with_code ? e.radif : QString());
    box->setCurrentIndex(-1);
    box->setEditText(kept);
}

void stock_part::fill_pickers() {
    const struct {
        QComboBox* box;
        int kind;
        bool with_code;
    } lists[] = {{mtabag_, 15, true},     {mband_, 16, true},    {mband1_, 37, true},    {mband2_, 38, true},
                 {mcountry_, 18, false},  {munit_, 19, false},   {munit1_, 19, false},   {munit2_, 19, false},
                 {mtabag1_, 15, false},   {mband_1_, 16, false}, {mband_2_, 37, true},   {mband_3_, 38, true},
                 {mcountry1_, 18, false}, {munit_1_, 19, false}, {mshakhes1_, 69, false}};
    for (const auto& l : lists) {
        auto* box = static_cast<list_picker*>(l.box);
        if (!box->before_popup) {
            const int kind = l.kind;
            const bool with_code = l.with_code;
            box->before_popup = [this, box, kind, with_code] {
                guarded(box->objectName(), [&] { fill_picker(box, kind, with_code); });
            };
        }
    }
    fill_picker(mtabag_, 15, true);
    fill_picker(mband_, 16, true);
    fill_picker(mband1_, 37, true);
    fill_picker(mband2_, 38, true);
    fill_picker(mcountry_, 18, false);
    for (QComboBox* u : {munit_, munit1_, munit2_}) fill_picker(u, 19, false);
    fill_picker(mtabag1_, 15, false);
    fill_picker(mband_1_, 16, false);
    fill_picker(mband_2_, 37, true);
    fill_picker(mband_3_, 38, true);
    fill_picker(mshakhes1_, 69, false);
    fill_picker(mcountry1_, 18, false);
    fill_picker(munit_1_, 19, false);
}

bool stock_part::picker_accepts(QComboBox* box) {
    const QString t = box->currentText().trimmed();
    if (t.isEmpty()) return true;
    if (box->findText(t) >= 0) return true;
    return t == box->property("mirror").toString().trimmed();
}

bool stock_part::load_record(const QString& code) {
    auto r = store_.load(code);
    if (!r) return false;
    shown_ = *r;
    copy_to_mem();
    set_fields_enabled(true);
    return true;
}

void stock_part::copy_to_mem() {
    const stock_part_record& r = shown_;
    mnumber_->setText(r.number);
    mname_->setText(r.name);
    miran_code_->setText(r.iran_code);
    mnagash_->setText(r.nagash);
    const std::pair<QComboBox*, QString> pickers[] = {{mtabag_, r.tabag}, {mband_, r.band},       {mband1_, r.band1},
                                                      {mband2_, r.band2}, {mcountry_, r.country}, {munit_, r.unit},
                                                      {munit1_, r.unit1}, {munit2_, r.unit2}};
    for (const auto& [box, value] : pickers) {
        box->setEditText(value);
        box->setProperty("mirror", value);  // the value loaded with the item is accepted as it is
    }
    mzarib1_->setText(r.zarib1 ? hundredths_text(r.zarib1, "####.##") : QString());
    mzarib2_->setText(r.zarib2 ? hundredths_text(r.zarib2, "####.##") : QString());
    mstandard_->setText(hundredths_text(r.standard, "###,##0.0#"));
    mprice_->setText(whole_text(r.price));
    marzesh_number_->setText(QString::number(r.arzesh_number / 100));
    mgardesh_->setText(QString::number(r.gardesh));
    for (auto [e, v] : {std::pair{mmin_inv_, r.min_inv},
                        {mmax_inv_, r.max_inv},
                        {mlimit_inv_, r.limit_inv},
                        {morder_inv_, r.order_inv}})
        e->setText(whole_text(v));
    mquantity_->setText(hundredths_text(r.quantity, "###,###.##"));
    mf_quantity_->setText(hundredths_text(r.f_quantity, "###,###.##"));
    mmax_kharid_->setText(whole_text(r.max_kharid));
    mlast_kharid_->setText(whole_text(r.last_kharid));
    mmax_sale_->setText(whole_text(r.max_sale));
    mlast_sale_->setText(whole_text(r.last_sale));
    const QString d = r.date.trimmed();
    mdate_->set_date_text(d.isEmpty() || d == QStringLiteral("/  /") ? widgets::jalali_date_edit::empty_date : r.date);
    mactive_->setChecked(r.active);
    mkhadamat_->setChecked(r.khadamat);
    marzesh_->setChecked(r.arzesh);
    f_product_->setChecked(r.active_product);
    f_stock_->setChecked(r.active_stock);
    f_amval_->setChecked(r.active_amval);
    f_kharid_->setChecked(r.active_kharid);
    f_sale_->setChecked(r.active_sale);
    f_mavad_->setChecked(r.active_mavad);
    mfanni_->setText(r.fanni);
    mbarcode_->setText(r.barcode);
    mattach_->setPlainText(r.attach);
    mname_latin_->setText(r.name_latin);
    mnumber_latin_->setText(r.number_latin);
    places_->clear_rows();
    for (const stock_part_place_row& p : r.places) {
        auto shown = [](const QString& v) { return v.trimmed() == QStringLiteral("0") ? QString() : v; };
        places_->add_row({p.stock_name, shown(p.vorood), shown(p.room), shown(p.ghafas), shown(p.radif), p.stock});
    }
    similar_->clear_rows();
    for (const QString& s : r.similar) similar_->add_row({s, store_.item_name(s)});
    shakhes_->clear_rows();
    for (const stock_part_shakhes_row& s : r.indicators) shakhes_->add_row({s.shakhes, s.description});
    set_stored_code(r.number);
}

void stock_part::empty_file() {
    // Every field that an item fills is emptied, so that an empty screen shows nothing of the
    // item shown before (its units, factors, tax and stock figures included).
    shown_ = {};
    for (QLineEdit* e : {mnumber_, mname_, miran_code_, mnagash_, mbarcode_, mbarcode_view_, mname_latin_,
                         mnumber_latin_, mfanni_, mzarib1_, mzarib2_, marzesh_number_, mgardesh_, mquantity_,
                         mf_quantity_, mmax_kharid_, mlast_kharid_, mmax_sale_, mlast_sale_})
        e->clear();
    for (QComboBox* p : {mtabag_, mband_, mband1_, mband2_, mcountry_, munit_, munit1_, munit2_}) {
        p->setEditText(QString());
        p->setProperty("mirror", QString());
    }
    for (QLineEdit* e : {mstandard_, mprice_, mmin_inv_, mmax_inv_, mlimit_inv_, morder_inv_}) e->clear();
    mattach_->clear();
    mdate_->clear_date();
    for (QCheckBox* c : {mactive_, mkhadamat_, marzesh_, f_product_, f_stock_, f_amval_, f_kharid_, f_sale_, f_mavad_})
        c->setChecked(false);
    for (widgets::data_grid* g : {places_, similar_, shakhes_}) g->clear_rows();
    set_stored_code(QString());
    set_fields_enabled(false);
    // The satellite grids stay open.
    for (widgets::data_grid* g : {places_, similar_, shakhes_}) g->setEnabled(true);
}

void stock_part::begin_new() {
    // The code, name, class, groups, units and factors of the item shown stay as a starting point.
    shown_.quantity = shown_.f_quantity = 0;
    mactive_->setChecked(true);
    mkhadamat_->setChecked(false);
    marzesh_->setChecked(false);
    marzesh_number_->setText(QStringLiteral("0"));
    for (QLineEdit* e : {mbarcode_view_, miran_code_, mnagash_, mname_latin_, mnumber_latin_, mfanni_, mbarcode_})
        e->clear();
    mcountry_->setEditText(QString());
    for (QLineEdit* e : {mstandard_, mprice_, mmin_inv_, mmax_inv_, mlimit_inv_, morder_inv_, mgardesh_}) e->clear();
    for (QLineEdit* e : {mquantity_, mf_quantity_}) e->clear();
    mdate_->clear_date();
    mattach_->clear();
    for (QCheckBox* c : {f_product_, f_stock_, f_amval_, f_kharid_, f_sale_, f_mavad_}) c->setChecked(true);
    for (widgets::data_grid* g : {places_, similar_, shakhes_}) g->clear_rows();
    tabs_->setCurrentIndex(0);
    mnumber_->setFocus();
}

stock_part_record stock_part::read_fields() {
    stock_part_record r;
    r.number = mnumber_->text();
    r.name = mname_->text();
    r.iran_code = miran_code_->text();
    r.nagash = mnagash_->text();
    r.tabag = mtabag_->currentText();
    r.band = mband_->currentText();
    r.band1 = mband1_->currentText();
    r.band2 = mband2_->currentText();
    r.country = mcountry_->currentText();
    r.unit = munit_->currentText();
    r.unit1 = munit1_->currentText();
    r.unit2 = munit2_->currentText();
    // Only called with every number box holding a number (chk_sanad refuses the others first).
    r.zarib1 = hundredths_of(mzarib1_);
    r.zarib2 = hundredths_of(mzarib2_);
    r.standard = hundredths_of(mstandard_);
    r.price = whole_of(mprice_);
    r.arzesh_number = whole_of(marzesh_number_) * 100;
    r.gardesh = whole_of(mgardesh_);
    r.min_inv = whole_of(mmin_inv_);
    r.max_inv = whole_of(mmax_inv_);
    r.limit_inv = whole_of(mlimit_inv_);
    r.order_inv = whole_of(morder_inv_);
    r.active = mactive_->isChecked();
    r.khadamat = mkhadamat_->isChecked();
    r.arzesh = marzesh_->isChecked();
    r.active_product = f_product_->isChecked();
    r.active_stock = f_stock_->isChecked();
    r.active_amval = f_amval_->isChecked();
    r.active_kharid = f_kharid_->isChecked();
    r.active_sale = f_sale_->isChecked();
    r.active_mavad = f_mavad_->isChecked();
    r.fanni = mfanni_->text();
    r.barcode = mbarcode_->text();
    r.date = mdate_->date_text();
    r.attach = mattach_->toPlainText();
    r.name_latin = mname_latin_->text();
    r.number_latin = mnumber_latin_->text();
    for (int i = 0; i < places_->row_count(); ++i) {
        r.places.push_back({places_->text(i, QStringLiteral("stock_code")), places_->text(i, QStringLiteral("stock")),
                            places_->text(i, QStringLiteral("vorood")), places_->text(i, QStringLiteral("room")),
                            places_->text(i, QStringLiteral("ghafas")), places_->text(i, QStringLiteral("radif"))});
    }
    for (int i = 0; i < similar_->row_count(); ++i) r.similar.push_back(similar_->text(i, QStringLiteral("number")));
    for (int i = 0; i < shakhes_->row_count(); ++i)
        r.indicators.push_back(
            {shakhes_->text(i, QStringLiteral("shakhes")), shakhes_->text(i, QStringLiteral("description"))});
    return r;
}

qint64 stock_part::hundredths_of(const QLineEdit* e) const {
    return numbers_->hundredths(e).value_or(0);
}
qint64 stock_part::whole_of(const QLineEdit* e) const {
    return hundredths_of(e) / 100;
}

bool stock_part::chk_sanad() {
    // A number box that holds no number is refused before anything is read from it.
    if (QLineEdit* bad = numbers_->first_invalid({mzarib1_, mzarib2_, mstandard_, mprice_, marzesh_number_, mgardesh_,
                                                  mmin_inv_, mmax_inv_, mlimit_inv_, morder_inv_})) {
        prompts().message(this, invalid_number_message());
        focus_field(bad->objectName());
        return false;
    }
    mname_->setText(text::clean(mname_->text()));
    miran_code_->setText(text::clean(miran_code_->text()));
    const stock_part_record r = read_fields();
    std::optional<check_failure> f = check_item_fields(r);
    if (!f)
        f = check_item_duplicates(
            r, adding(), stored_code(), shown_.name, [this](const QString& c) { return store_.code_exists(c); },
            [this](const QString& n) { return store_.name_exists(n); });
    if (!f) return true;
    prompts().message(this, f->message);
    focus_field(f->focus);
    return false;
}

bool stock_part::chk_exist() {
    const auto hit = store_.chk_exist(stored_code());
    if (!hit) return false;
    prompts().message(this, hit->message);
    return true;
}

std::optional<QString> stock_part::save_record() {
    if (!adding() && chk_exist()) {
        if (!prompts().yes_no(this, stock_part_msg::in_use_question)) return std::nullopt;
        mnumber_->setText(stored_code());
        mname_->setText(shown_.name);
    }
    const stock_part_record r = read_fields();
    store_.save(r, adding(), stored_code(), shown_.name);
    return r.number.trimmed();
}

void stock_part::delete_record() {
    store_.remove(stored_code());
}
QString stock_part::cannot_delete_text() const {
    return stock_part_msg::cannot_delete;
}
QString stock_part::delete_question_text() const {
    return stock_part_msg::delete_question;
}

bool stock_part::navigate_own(const QString& which) {
    if (result_.empty()) return false;
    const int n = result_.record_count();
    const int col = result_.column_index(QStringLiteral("number"));
    const QString shown = stored_code().trimmed();
    int row = results_->current_row() < 0 ? 0 : results_->current_row();
    if (which == QLatin1String("m_first"))
        row = 0;
    else if (which == QLatin1String("m_last"))
        row = n - 1;
    else if (which == QLatin1String("m_next")) {
        int found = n - 1;
        for (int i = row; i < n; ++i)
            if (result_.value_at(i, col).toString().trimmed() > shown) {
                found = i;
                break;
            }
        row = found;
    } else {
        int found = 0;
        for (int i = row; i >= 0; --i)
            if (result_.value_at(i, col).toString().trimmed() < shown) {
                found = i;
                break;
            }
        row = found;
    }
    results_->set_current(row, QStringLiteral("number"));
    show_or_empty(result_.value_at(row, col).toString().trimmed());
    return true;
}

void stock_part::search() {
    if (QLineEdit* bad = numbers_->first_invalid({mstandard1_, mstandard2_, mprice1_, mprice2_, mmin_inv1_, mmin_inv2_,
                                                  mmax_inv1_, mmax_inv2_, mlimit_inv1_, mlimit_inv2_, morder_inv1_,
                                                  morder_inv2_})) {
        prompts().message(this, invalid_number_message());
        bad->setFocus();
        return;
    }
    stock_part_search s;
    s.number = mnumber1_->text();
    s.name = mname1_->text();
    s.tabag = mtabag1_->currentText();
    s.band = mband_1_->currentText();
    s.band1 = mband_2_->currentText();
    s.band2 = mband_3_->currentText();
    s.unit = munit_1_->currentText();
    s.fanni = mfanni1_->text();
    s.country = mcountry1_->currentText();
    s.barcode = mbarcode1_->text();
    auto range = [this](QLineEdit* a, QLineEdit* b, std::optional<qint64>& from, std::optional<qint64>& to) {
        if (a->text().trimmed().isEmpty() || b->text().trimmed().isEmpty()) return;
        from = whole_of(a);
        to = whole_of(b);
    };
    range(mstandard1_, mstandard2_, s.standard_from, s.standard_to);
    range(mprice1_, mprice2_, s.price_from, s.price_to);
    range(mmin_inv1_, mmin_inv2_, s.min_inv_from, s.min_inv_to);
    range(mmax_inv1_, mmax_inv2_, s.max_inv_from, s.max_inv_to);
    range(mlimit_inv1_, mlimit_inv2_, s.limit_inv_from, s.limit_inv_to);
    range(morder_inv1_, morder_inv2_, s.order_inv_from, s.order_inv_to);
    s.active_mavad = s_mavad_->isChecked();
    s.active_sale = s_sale_->isChecked();
    s.active_kharid = s_kharid_->isChecked();
    s.active_amval = s_amval_->isChecked();
    s.active_stock = s_stock_->isChecked();
    s.active_product = s_product_->isChecked();
    s.active = mactive1_->isChecked();
    s.inactive = mun_active1_->isChecked();
    s.khadamat = mkhadamat1_->isChecked();
    s.number_latin = mnumber_latin1_->text();
    s.name_latin = mname_latin1_->text();
    s.arzesh = marzesh1_->isChecked();
    s.date_from = mdate1_->date_text();
    s.date_to = mdate2_->date_text();
    s.shakhes = mshakhes1_->currentText();
    s.tarif = mtarif_->text();
    s.with_iran_code = with_shenaseh_->isChecked();
    s.without_iran_code = without_shenaseh_->isChecked();
    s.iran_code = miran_code1_->text();
    result_ = search_items(*store_.context().conn, store_.context().company, s);
    results_->fill(result_);
}

void stock_part::print_list() {
    if (result_.empty()) return;
    guarded(QStringLiteral("print"), [this] {
        printed_list p = print_stock_part_list(result_, session(), comment_->text());
        if (!p.message.isEmpty()) prompts().notice(this, p.message);
        auto* preview = new report::report_preview(std::move(p.document));
        preview->setAttribute(Qt::WA_DeleteOnClose);
        show_form(preview);
    });
}

void stock_part::on_clear_search() {
    result_ = {};
    results_->clear_rows();
    use_saved_layout(results_, QStringLiteral("stock_part2.grd"));
    for (QLineEdit* e :
         {mnumber1_, mname1_, mbarcode1_, miran_code1_, mfanni1_, mnumber_latin1_, mname_latin1_, mtarif_})
        e->clear();
    for (QComboBox* p : {mtabag1_, mband_1_, mband_2_, mband_3_, munit_1_, mcountry1_, mshakhes1_})
        p->setEditText(QString());
    for (QLineEdit* e : {mprice1_, mprice2_, mstandard1_, mstandard2_, mmin_inv1_, mmin_inv2_, mmax_inv1_, mmax_inv2_,
                         mlimit_inv1_, mlimit_inv2_, morder_inv1_, morder_inv2_})
        e->clear();
    mdate1_->clear_date();
    mdate2_->clear_date();
    for (QCheckBox* c : {mactive1_, mun_active1_, mkhadamat1_, marzesh1_, with_shenaseh_, without_shenaseh_, s_mavad_,
                         s_sale_, s_kharid_, s_amval_, s_stock_, s_product_})
        c->setChecked(false);
}

void stock_part::on_send_to_mix() {
    if (result_.empty()) return;
    if (!prompts().yes_no(
            this, QStringLiteral(" ليست کالاهاي انتخاب شده به عنوان يک مجموعه کالا تعريف ميگردد \r\r ادامه ...... ")))
        return;
    std::vector<QString> codes;
    for (int i = 0; i < result_.record_count(); ++i)
        codes.push_back(result_.value_at(i, QStringLiteral("number")).toString());
    store_.create_mix(codes);
    prompts().notice(this, stock_part_msg::saved);
}

void stock_part::on_build_code() {
    guarded(QStringLiteral("build"), [this] {
        try {
            mnumber_->setText(store_.propose_code(read_fields()));
            mnumber_->setFocus();
        } catch (const db::db_error&) {
            prompts().message(this, stock_part_msg::code_cannot_be_built);
        }
    });
}

void stock_part::on_tab_changed(int index) {
    if (adding() && index != 0) {
        tabs_->setCurrentIndex(0);
        return;
    }
    guarded(QStringLiteral("SSTab1"), [this, index] {
        if (index == 0 && !result_.empty() && results_->current_row() >= 0) {
            const QString code =
                result_.value_at(results_->current_row(), QStringLiteral("number")).toString().trimmed();
            if (code != mnumber_->text().trimmed() && !load_record(code)) {
                // The row's item is gone: the result's last row is shown instead.
                const int last = result_.record_count() - 1;
                results_->set_current(last, QStringLiteral("number"));
                show_or_empty(result_.value_at(last, QStringLiteral("number")).toString().trimmed());
            }
            else if (code != stored_code())
                set_mode(screen_mode::shown);
        } else if (index == 2 && !result_.empty()) {
            // The result's current row moves onto the item shown.
            const QString shown = stored_code().trimmed();
            const int col = result_.column_index(QStringLiteral("number"));
            int row = results_->current_row() < 0 ? 0 : results_->current_row();
            const bool forward = shown > result_.value_at(row, col).toString().trimmed();
            while (result_.value_at(row, col).toString().trimmed() != shown) {
                const int next = forward ? row + 1 : row - 1;
                if (next < 0 || next >= result_.record_count()) break;
                row = next;
            }
            results_->set_current(row, QStringLiteral("number"));
        } else if (index == 3 && stored_code().trimmed() != pictures_of_) {
            if (!show_picture(1)) clear_view();
            pictures_of_ = stored_code().trimmed();
        }
    });
}

// Pictures ------------------------------------------------------------------------------------

bool stock_part::show_picture(int n) {
    record_pictures_store pics(store_.context(), item_pictures);
    const auto bytes = pics.picture(stored_code(), n);
    if (!bytes) return false;
    QImage img;
    if (!img.loadFromData(*bytes)) return false;
    image_ = img;
    view_->setPixmap(QPixmap::fromImage(image_).scaled(view_->size(), Qt::KeepAspectRatio));
    picture_no_ = n;
    return true;
}

void stock_part::clear_view() {
    image_ = QImage();
    view_->clear();
}

void stock_part::put_picture(const QImage& image) {
    image_ = image;
    view_->setPixmap(QPixmap::fromImage(image_).scaled(view_->size(), Qt::KeepAspectRatio));
}

void stock_part::picture_next() {
    if (show_picture(picture_no_ + 1)) return;
    record_pictures_store pics(store_.context(), item_pictures);
    show_picture(pics.last_radif(stored_code()));
}

void stock_part::picture_previous() {
    show_picture(picture_no_ - 1);
}

void stock_part::picture_save() {
    if (stored_code().trimmed().isEmpty()) return;
    record_pictures_store pics(store_.context(), item_pictures);
    const bool as_new = prompts().yes_no(
        this, QStringLiteral(" در صورت تمايل به ذخيره تصوير فوق به عنوان تصوير جديد كليد تاييد را بزنيد "));
    if (!as_new && image_.isNull()) {
        // No image in the view: the current picture is deleted and the gap closed.
        if (picture_no_ <= 0) return;
        pics.remove(stored_code(), picture_no_);
        --picture_no_;
        picture_next();
        return;
    }
    if (image_.isNull()) return;  // nothing to store as a new picture
    // Stored as a whole bitmap file with an 8-bit palette.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image_.convertToFormat(QImage::Format_Indexed8).save(&buffer, "BMP");
    if (as_new)
        picture_no_ = pics.add(stored_code(), bytes);
    else
        pics.replace(stored_code(), picture_no_, bytes);
    prompts().notice(this, stock_part_msg::saved);
}

void stock_part::picture_delete() {
    if (image_.isNull() || picture_no_ <= 0) return;
    if (!prompts().yes_no(this, QStringLiteral(" در صورت تمايل به حذف تصوير فوق ... كليد تاييد را بزنيد "))) return;
    record_pictures_store pics(store_.context(), item_pictures);
    pics.remove(stored_code(), picture_no_);
    const int left = pics.count(stored_code());
    if (left < picture_no_) --picture_no_;
    if (left > 0) {
        --picture_no_;
        picture_next();
    } else {
        clear_view();
        picture_no_ = 0;
    }
    prompts().notice(this, stock_part_msg::deleted);
}

void stock_part::picture_choose() {
    const QString path = QFileDialog::getOpenFileName(
        this, QString(), QString(), QStringLiteral("Images (*.bmp *.png *.jpg *.jpeg *.tif *.tiff *.gif)"));
    if (path.isEmpty()) return;
    QImage img;
    if (img.load(path)) put_picture(img);
}

void stock_part::picture_scan() {
    // No scanner is reachable from this program; the notice says so.
    prompts().notice(this, QStringLiteral(" اسكنر قابل دسترس نميباشد "));
}

void stock_part::picture_print() {
    if (image_.isNull()) return;
    if (!prompts().yes_no(this, QStringLiteral("آيا شما مطمئن هستيد ؟ "))) return;
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter p;
    if (!p.begin(&printer)) {
        prompts().notice(this, QStringLiteral(" امکان پرينت تصوير وجود ندارد "));
        return;
    }
    const QRect page = p.viewport();
    QSize size = image_.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(QPoint(0, 0), size), image_);
    p.end();
}

}  // namespace masterdata
