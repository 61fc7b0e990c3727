#include "masterdata/persons/person_screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "library/input_checks.h"
#include "masterdata/coded_list_queries.h"
#include "masterdata/persons/legal_person_support.h"
#include "masterdata/persons/open_person_code.h"
#include "masterdata/persons/person_group_store.h"
#include "masterdata/screen_prompts.h"
#include "platform/report/report_preview.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/jalali_date_edit.h"

namespace masterdata::persons {

namespace {

QString S(const char* s) {
    return QString::fromUtf8(s);
}

QPushButton* new_button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

}  // namespace

person_screen::person_screen(session_state& s, person_kind kind, QWidget* parent)
    : master_data_screen(s, QStringLiteral("MENU_FILE_UPDATEABLE"), QStringLiteral("MENU_FILE_DELETEABLE"), parent),
      store_(master_context::from(s), kind),
      attachments_(master_context::from(s), kind),
      pictures_(master_context::from(s), kind) {
    const bool natural = kind == person_kind::natural;
    setObjectName(natural ? QStringLiteral("FILE_real") : QStringLiteral("FILE_unreal"));
    setWindowTitle(natural ? S("فرم تعريف اشخاص حقيقي") : S("فرم تعريف اشخاص حقوقي"));
    auto* outer = new QVBoxLayout(this);
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));
    outer->addWidget(tabs_);

    // Data entry.
    auto* entry = new QWidget;
    auto* entry_layout = new QVBoxLayout(entry);
    auto* form = new QGridLayout;
    entry_layout->addLayout(form);
    int row = 0, col = 0;
    const auto place = [&](const QString& caption, QWidget* w) {
        form->addWidget(new QLabel(caption, entry), row, col * 2);
        form->addWidget(w, row, col * 2 + 1);
        watch(w);
        if (++col == 3) {
            col = 0;
            ++row;
        }
    };
    place(S("سريال"), line("mserial", 10));
    mdate_ = new widgets::jalali_date_edit(entry);
    mdate_->setObjectName(QStringLiteral("mdate"));
    place(S("تاريخ ايجاد"), mdate_);
    if (natural) place(S("نام"), line("mname", 20));
    place(natural ? S("نام خانوادگي") : S("نام"), line("mfamily", natural ? 100 : 100));
    auto* laghab = new QComboBox(entry);
    laghab->setObjectName(QStringLiteral("mlaghab"));
    laghab->setEditable(true);
    laghab->addItems({QString(), S("مهندس"), S("دكتر")});
    if (natural) laghab->addItem(S("دكتر مهندس"));
    combos_.insert(QStringLiteral("mlaghab"), laghab);
    place(S("عنوان"), laghab);
    if (natural) {
        auto* sex = new QComboBox(entry);
        sex->setObjectName(QStringLiteral("msex"));
        sex->addItems({S("آقاي"), S("خانم")});
        combos_.insert(QStringLiteral("msex"), sex);
        place(S("جنسيت"), sex);
        auto* tob = new QComboBox(entry);
        tob->setObjectName(QStringLiteral("mtob"));
        tob->addItems({QString(), S("مشارکت مدني"), S("اتباع غير ايراني")});
        combos_.insert(QStringLiteral("mtob"), tob);
        place(S("نوع شخص"), tob);
        place(S("كد پرسنلي"), line("mperson", 20));
    } else {
        place(S("نوع شخص"), line("mtob", 20));
        place(S("شماره ثبت"), line("msabat", 50));
    }
    place(natural ? S("کد ملي") : S("شناسه ملي"), line("mshenaseh", 50));
    place(S("کد اقتصادي"), line("meconomy", 100));
    place(S("كد نقش"), line("mnagsh", 50));
    place(S("استان"), list_combo("mostan", 10));
    place(S("شهر"), list_combo("mcity", 9));
    place(S("منطقه"), list_combo("mmantageh", 104));
    place(S("ناحيه"), list_combo("mnahiyeh", 105));
    place(S("طبقه"), list_combo("mtabag", 6));
    if (natural)
        place(S("شغل"), list_combo("mshoghol", 14));
    else {
        place(S("فعاليت"), list_combo("mfaliat", 7));
        place(S("بخش"), list_combo("mbakhsh", 11));
    }
    place(S("ارتباط"), list_combo("martabat", 8));
    place(S("كد پستي"), line("mpost_code", 100));
    place(S("موبايل"), line("MMOBILE", 20));
    place(S("فاكس"), line("MFAX1", 20));
    place(QString(), line("MFAX2", 20));
    place(QString(), line(natural ? "MFAX3" : "mfax3", 20));
    place(S("ايميل"), line("me_mail", 100));
    place(S("سايت"), line("minternet", 100));
    place(S("حساب تفصيلي"), line("hasab_list", 10));
    place(S("نماينده فروش"), line("mperson_code_sale", 10));
    place(S("جدول پورسانت"), line("mmatrix", 50));
    place(S("مبلغ اعتبار"), line("matabar", 20));
    place(S("اعتبار 2"), line("matabar2", 20));
    place(S("اعتبار 3"), line("matabar3", 20));
    place(S("اعتبار 4"), line("matabar4", 20));
    place(S("اعتبار 5"), line("matabar5", 20));
    matabar_date_ = new widgets::jalali_date_edit(entry);
    matabar_date_->setObjectName(QStringLiteral("matabar_date"));
    place(S("تاريخ اعتبار"), matabar_date_);
    place(S("آدرس"), line("maddress", 1000));
    place(S("توضيحات"), line("mattach", 1000));
    for (const char* name : {"mactive", "mkharej", "mdollat"}) {
        if (natural && QLatin1String(name) == QLatin1String("mdollat")) continue;
        auto* c = new QCheckBox(entry);
        c->setObjectName(QString::fromLatin1(name));
        checks_.insert(QString::fromLatin1(name), c);
        place(QLatin1String(name) == QLatin1String("mactive")   ? S("فعال")
              : QLatin1String(name) == QLatin1String("mkharej") ? S("خارجي")
                                                                : S("دولتي"),
              c);
    }

    auto* satellites = new QTabWidget(entry);
    satellites->setObjectName(QStringLiteral("SSTab2"));
    const auto grid = [&](const char* name, std::vector<widgets::grid_column> cols, const QString& caption) {
        auto* g = new widgets::data_grid;
        g->setObjectName(QString::fromLatin1(name));
        g->set_columns(std::move(cols));
        g->set_allow_add_new(true);
        g->set_allow_delete(true);
        g->set_enter_as_tab(true);
        satellites->addTab(g, caption);
        watch(g);
        return g;
    };
    phones_ = grid(natural ? "ssdbgrid2" : "SSDBGrid2",
                   {grid_col("col1", S("شماره"), 140), grid_col("col2", S("محل"), 200)}, S(" شماره هاي تلفن , فاكس "));
    indicators_ = grid("SSDBGrid_shakhes",
                       {grid_col("shakhes", S("شاخص"), 160), grid_col("description", S("مقدار"), 200)}, S("شاخص"));
    items_ = grid(
        "SSDBGrid_part",
        {grid_col("part", S("كد كالا"), 120), grid_col("desc", S("توضيحات"), 200), grid_col("fee", S("مبلغ"), 120)},
        S("کالاها"));
    if (!natural)
        members_ =
            grid("SSDBGrid1",
                 {grid_col("onvan", S("عنوان"), 60), grid_col("laghab", S("لقب"), 80), grid_col("name", S("نام"), 100),
                  grid_col("family", S("نام خانوادگي"), 120), grid_col("samat", S("سمت"), 100),
                  grid_col("inner", S("داخلي"), 60), grid_col("number", S("شماره"), 120)},
                 S(" مشخصات كاركنان"));
    attachments_grid_ = new widgets::data_grid;
    attachments_grid_->setObjectName(QStringLiteral("SSDBGrid10"));
    attachments_grid_->set_columns({grid_col("path", S("مسير"), 300), grid_col("desc", S("توضيحات"), 200)});
    auto* files = new QWidget;
    auto* files_layout = new QVBoxLayout(files);
    files_layout->addWidget(attachments_grid_);
    auto* file_buttons = new QHBoxLayout;
    QPushButton* seek = new_button(files, "seek", S("جستجو"));
    QPushButton* save_file = new_button(files, "save", S("ذخيره"));
    QPushButton* delete_file = new_button(files, "delete", S("حذف"));
    QPushButton* copy_file = new_button(files, "antaghal", S("كپي روي كامپيوتر"));
    QPushButton* run_file = new_button(files, "run", S("اجرا"));
    for (QPushButton* b : {seek, save_file, delete_file, copy_file, run_file}) file_buttons->addWidget(b);
    files_layout->addLayout(file_buttons);
    satellites->addTab(files, S("فايلهاي ضميمه"));

    // Signature specimens and pictures.
    const auto image_label = [](QWidget* parent, const char* name) {
        auto* l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumSize(160, 120);
        l->setFrameShape(QFrame::Box);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    const auto read_image = [this]() -> QByteArray {
        const QString path =
            QFileDialog::getOpenFileName(this, S("لطفا يک فايل انتخاب کنيد"), session().last_file_folder,
                                         QStringLiteral("Images (*.bmp *.jpg *.jpeg *.png *.tif *.tiff *.gif)"));
        if (path.isEmpty()) return {};
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto* signs = new QWidget;
    auto* signs_layout = new QGridLayout(signs);
    img_edit1_ = image_label(signs, "ImgEdit1");
    img_edit2_ = image_label(signs, "ImgEdit2");
    signs_layout->addWidget(img_edit1_, 0, 0, 1, 2);
    signs_layout->addWidget(img_edit2_, 0, 2, 1, 2);
    for (int slot = 1; slot <= 2; ++slot) {
        QPushButton* find = new_button(signs, slot == 1 ? "mfind1" : "mfind2", S("انتخاب"));
        QPushButton* clear = new_button(signs, slot == 1 ? "mclear1" : "mclear2", S("پاك كن"));
        signs_layout->addWidget(find, 1, (slot - 1) * 2);
        signs_layout->addWidget(clear, 1, (slot - 1) * 2 + 1);
        connect(find, &QPushButton::clicked, this, [this, slot, read_image] {
            const QByteArray image = read_image();
            if (!image.isEmpty()) set_signature(slot, image);
        });
        connect(clear, &QPushButton::clicked, this, [this, slot] { set_signature(slot, {}); });
    }
    satellites->addTab(signs, S("نمونه امضا"));
    auto* gallery = new QWidget;
    auto* gallery_layout = new QVBoxLayout(gallery);
    img_edit3_ = image_label(gallery, "ImgEdit3");
    picture_situation_ = new QLabel(gallery);
    picture_situation_->setObjectName(QStringLiteral("picture_situation"));
    gallery_layout->addWidget(img_edit3_);
    gallery_layout->addWidget(picture_situation_);
    auto* gallery_buttons = new QHBoxLayout;
    QPushButton* pic_add = new_button(gallery, "mfind", S("انتخاب"));
    QPushButton* pic_delete = new_button(gallery, "picture_delete", S("حذف"));
    QPushButton* pic_pre = new_button(gallery, "picture_pre", S("قبلي"));
    QPushButton* pic_next = new_button(gallery, "picture_next", S("بعدي"));
    for (QPushButton* b : {pic_add, pic_delete, pic_pre, pic_next}) gallery_buttons->addWidget(b);
    gallery_layout->addLayout(gallery_buttons);
    connect(pic_add, &QPushButton::clicked, this, [this, read_image] {
        const QByteArray image = read_image();
        if (!image.isEmpty()) picture_add(image);
    });
    connect(pic_delete, &QPushButton::clicked, this, [this] { picture_delete(); });
    connect(pic_pre, &QPushButton::clicked, this, [this] { picture_move(-1); });
    connect(pic_next, &QPushButton::clicked, this, [this] { picture_move(1); });
    satellites->addTab(gallery, S("تصاوير"));
    history_ = new widgets::data_grid;
    history_->setObjectName(QStringLiteral("history"));
    history_->set_read_only(true);
    history_->set_columns({grid_col("carbar", S("كاربر"), 140), grid_col("amal", S("عمليات"), 80),
                           grid_col("datetime", S("تاريخ و ساعت"), 160)});
    satellites->addTab(history_, S("سابقه ثبت"));
    entry_layout->addWidget(satellites);
    entry_layout->addWidget(record_buttons());
    tabs_->addTab(entry, S("ورود اطلاعات"));

    // Search.
    auto* search_tab = new QWidget;
    auto* sform = new QGridLayout(search_tab);
    row = 0;
    col = 0;
    const auto splace = [&](const QString& caption, QWidget* w) {
        sform->addWidget(new QLabel(caption, search_tab), row, col * 2);
        sform->addWidget(w, row, col * 2 + 1);
        if (++col == 3) {
            col = 0;
            ++row;
        }
    };
    if (natural) splace(S("نام"), line("m_name"));
    splace(natural ? S("فاميلي") : S("نام"), line("m_family"));
    if (!natural) splace(S("نام كاركنان"), line("m_nafar"));
    splace(S("لقب"), line("m_laghab"));
    connect(edits_.value(QStringLiteral("m_laghab")), &QLineEdit::editingFinished, this, [this] {
        QLineEdit* e = edits_.value(QStringLiteral("m_laghab"));
        if (e->text().trimmed().size() <= 10) return;
        prompts().message(this, S(" خطا طول عنوان نبايد از 10 کارکتر بيشتر باشد.. "));
        e->setFocus();
    });
    if (natural) {
        auto* sex = new QComboBox(search_tab);
        sex->setObjectName(QStringLiteral("m_sex"));
        sex->setEditable(true);
        sex->addItems({QString(), S("آقاي"), S("خانم")});
        combos_.insert(QStringLiteral("m_sex"), sex);
        splace(QString(), sex);
    }
    splace(S("طبقه بندي"), list_combo("m_tabag", 6));
    if (natural)
        splace(S("شغل"), list_combo("m_shoghol", 14));
    else {
        splace(S("فعاليت"), list_combo("m_faliat", 7));
        splace(S("بخش"), list_combo("m_bakhsh", 11));
        splace(S("شماره ثبت"), line("m_sabat"));
    }
    splace(S("ارتباط"), list_combo("m_artabat", 8));
    splace(S("شهر"), list_combo("m_city", 9));
    splace(S("استان"), list_combo("m_ostan", 10));
    splace(S("منطقه"), list_combo("mmantageh1", 104));
    splace(S("ناحيه"), list_combo("mnahiyeh1", 105));
    for (const auto& [name, caption] :
         std::initializer_list<std::pair<const char*, const char*>>{{"m_economy", "كد اقتصادي"},
                                                                    {"m_post_code", "كد پستي"},
                                                                    {"m_e_mail", "ايميل"},
                                                                    {"m_internet", "سايت"},
                                                                    {"m_address", "آدرس"},
                                                                    {"m_attach", "توضيحات"},
                                                                    {"m_mobile", "موبايل م"},
                                                                    {"m_fax1", "فاكس مستقيم"},
                                                                    {"m_fax2", ""},
                                                                    {"m_tel", "شماره تلفن"},
                                                                    {"m_shenaseh", "کد ملي"},
                                                                    {"mpart_code", "محصول"},
                                                                    {"mperson_code_sale1", "نماينده فروش"}})
        splace(S(caption), line(name));
    auto* groups = new QComboBox(search_tab);
    groups->setObjectName(QStringLiteral("file_mix_list"));
    combos_.insert(QStringLiteral("file_mix_list"), groups);
    splace(S("مجموع اشخاص"), groups);
    mdate1_ = new widgets::jalali_date_edit(search_tab);
    mdate1_->setObjectName(QStringLiteral("mdate1"));
    mdate2_ = new widgets::jalali_date_edit(search_tab);
    mdate2_->setObjectName(QStringLiteral("mdate2"));
    splace(S("از تاريخ ايجاد"), mdate1_);
    splace(S("تا"), mdate2_);
    splace(S("شاخص"), list_combo("mshakhes1", 72));
    splace(QString(), line("m_shakhes1"));
    splace(S("تا"), line("m_shakhes2"));
    splace(S("شاخص"), list_combo("mshakhes2", 72));
    splace(QString(), line("m_shakhes3"));
    splace(S("تا"), line("m_shakhes4"));
    const std::pair<const char*, const char*> pairs[][2] = {
        {{"only_fax", "فاكس دارد "}, {"notonly_fax", "فاكس ندارند"}},
        {{"only_mail", "ايميل دارد"}, {"notonly_mail", " ايميل ندارند"}},
        {{"ONLY_MOBILE", "موبايل دارد"}, {"notONLY_MOBILE", "موبايل ندارند"}},
        {{"m_unactive", "اشخاص فعال"}, {"m_active", "اشخاص غير فعال"}}};
    for (const auto& p : pairs) {
        QCheckBox* a = new QCheckBox(S(p[0].second), search_tab);
        QCheckBox* b = new QCheckBox(S(p[1].second), search_tab);
        a->setObjectName(QString::fromLatin1(p[0].first));
        b->setObjectName(QString::fromLatin1(p[1].first));
        checks_.insert(a->objectName(), a);
        checks_.insert(b->objectName(), b);
        // The two boxes of a pair exclude each other.
        connect(a, &QCheckBox::toggled, b, [b](bool on) {
            if (on) b->setChecked(false);
        });
        connect(b, &QCheckBox::toggled, a, [a](bool on) {
            if (on) a->setChecked(false);
        });
        splace(QString(), a);
        splace(QString(), b);
    }
    // The "تا" buttons copy a range's lower bound into its upper bound.
    {
        const bool nat = natural;
        const std::tuple<const char*, const char*, const char*> copies[] = {
            {"SSCommand12", "mdate1", "mdate2"},
            {nat ? "SSCommand7" : "SSCommand11", "m_shakhes1", "m_shakhes2"},
            {nat ? "SSCommand8" : "SSCommand10", "m_shakhes3", "m_shakhes4"}};
        for (const auto& [name, from, to] : copies) {
            QPushButton* b = new_button(search_tab, name, S("تا"));
            splace(QString(), b);
            const QString f = QString::fromLatin1(from), t = QString::fromLatin1(to);
            connect(b, &QPushButton::clicked, this, [this, f, t] {
                if (f == QLatin1String("mdate1"))
                    mdate2_->set_date_text(mdate1_->date_text());
                else
                    edits_.value(t)->setText(edits_.value(f)->text());
            });
        }
    }
    QPushButton* calc = new_button(search_tab, "m_calc", S("محاسبه"));
    QPushButton* undo = button("m_undo");
    undo->show();
    sform->addWidget(calc, row + 1, 0);
    sform->addWidget(undo, row + 1, 1);
    tabs_->addTab(search_tab, S(" جستجو "));

    // Result list.
    auto* list_tab = new QWidget;
    auto* list_layout = new QVBoxLayout(list_tab);
    list_ = new widgets::data_grid(list_tab);
    list_->setObjectName(QStringLiteral("SSDBGrid3"));
    list_->set_read_only(true);
    list_->set_columns(
        {grid_col("serial", S("سريال"), 80), grid_col("laghab", S("عنوان"), 60),
         grid_col("name", S("نام"), 100, natural), grid_col("family", natural ? S("نام خانوادگي") : S("نام"), 160),
         grid_col("tabag", S("طبقه"), 80), grid_col("artabat", S("ارتباط"), 80),
         grid_col("hasab", S("حساب تفصيلي"), 80), grid_col("atabar", S("مبلغ اعتبار"), 90),
         grid_col("economy", S("کد اقتصادي"), 90), grid_col("tel", S("تلفن"), 160),
         grid_col("attach", S("توضيحات"), 120), grid_col("mobile", S("موبايل"), 100), grid_col("fax", S("فاکس"), 100),
         grid_col("shenaseh", S("شناسه ملي"), 100), grid_col("date", S("تاريخ ايجاد"), 80),
         grid_col("kharej", natural ? S("خارجي") : S("شرکت خارجي"), 50), grid_col("active", S("فعال"), 50)});
    list_layout->addWidget(list_);
    auto* choices = new QHBoxLayout;
    for (const auto& [name, caption] :
         std::initializer_list<std::pair<const char*, const char*>>{{"tabag", "طبقه بندي"},
                                                                    {"city", "استان ..."},
                                                                    {"post", "آدرس / كد پستي"},
                                                                    {"memail", "ايميل / سايت"},
                                                                    {"label", "ليبل "},
                                                                    {"tel", "تلفن"},
                                                                    {"desc", "توضيحات"},
                                                                    {"address", "آدرس / کد اقتصادي"}}) {
        auto* c = new QCheckBox(S(caption), list_tab);
        c->setObjectName(QString::fromLatin1(name));
        checks_.insert(QStringLiteral("print_") + QString::fromLatin1(name), c);
        choices->addWidget(c);
    }
    checks_.value(QStringLiteral("print_tabag"))->setChecked(true);
    list_layout->addLayout(choices);
    auto* actions = new QHBoxLayout;
    comment_ = new QLineEdit(list_tab);
    comment_->setObjectName(QStringLiteral("comment"));
    actions->addWidget(comment_);
    QLineEdit* agent = line("person_sale_list2", 10);
    actions->addWidget(agent);
    QPushButton* set_agent = new_button(list_tab, "m_update1", S("ثبت نماينده فروش بر روي اطلاعات اشخاص"));
    QPushButton* to_group = new_button(list_tab, "sendto", S("انتقال به مجموع اشخاص"));
    QPushButton* fax = new_button(list_tab, "winfax", S("ارسال فکس"));
    QPushButton* sms = new_button(list_tab, "sms", S("ارسال پيام کوتاه"));
    QPushButton* mail = new_button(list_tab, "outlook", S("ارسال ايميل"));
    QPushButton* print = new_button(list_tab, "print", S("چاپ"));
    for (QPushButton* b : {set_agent, to_group, fax, sms, mail, print}) actions->addWidget(b);
    list_layout->addLayout(actions);
    tabs_->addTab(list_tab, S("ليست اطلاعات "));

    // Support tools of the legal-person screen, shown by the marker file `korvand.txt`.
    if (!natural) {
        auto* tools = new QHBoxLayout;
        QPushButton* win_fax = new_button(entry, "win_fax", S("خروجي winfax"));
        QPushButton* xml = new_button(entry, "xml", S("خروجي XML"));
        QPushButton* input_text = new_button(entry, "input_text", S("دريافت از tel.txt"));
        QPushButton* del = new_button(entry, "del", S("حذف"));
        QLineEdit* number = line("Text1", 20);
        number->hide();
        for (QWidget* w : std::initializer_list<QWidget*>{win_fax, xml, input_text, del, number}) tools->addWidget(w);
        entry_layout->addLayout(tools);
        const bool visible =
            legal_person_support(master_context::from(session()), session().program_folder).tools_visible();
        for (QPushButton* b : {win_fax, xml, input_text, del}) b->setVisible(visible);
        const auto numbers = [this] {
            std::vector<number_row> rows;
            for (int i = 0; i < phones_->row_count(); ++i)
                rows.push_back({phones_->text(i, QStringLiteral("col1")), phones_->text(i, QStringLiteral("col2"))});
            return rows;
        };
        connect(input_text, &QPushButton::clicked, this, [this] {
            guarded(QStringLiteral("input_text"), [this] {
                if (!prompts().yes_no(this, S(" اطلاعات ليست تلفن هاي قبلي حذف ميگردد ..... ادامه"))) return;
                try {
                    const std::vector<number_row> rows =
                        legal_person_support(master_context::from(session()), session().program_folder).read_numbers();
                    phones_->clear_rows();
                    for (const number_row& r : rows) phones_->add_row({r.number, r.place});
                } catch (const support_refusal& e) {
                    prompts().message(this, e.message);
                }
            });
        });
        connect(xml, &QPushButton::clicked, this, [this, numbers] {
            guarded(QStringLiteral("xml"), [this, numbers] {
                try {
                    prompts().notice(this,
                                     legal_person_support(master_context::from(session()), session().program_folder)
                                         .export_numbers_xml(numbers(), session().export_folder));
                } catch (const support_refusal& e) {
                    prompts().notice(this, e.message);
                }
            });
        });
        connect(win_fax, &QPushButton::clicked, this, [this, numbers] {
            guarded(QStringLiteral("win_fax"), [this, numbers] {
                try {
                    const std::vector<number_row> kept =
                        legal_person_support(master_context::from(session()), session().program_folder)
                            .export_for_fax_program(numbers());
                    phones_->clear_rows();
                    for (const number_row& r : kept) phones_->add_row({r.number, r.place});
                    prompts().notice(
                        this, S(" فايل ") + QDir(session().program_folder).filePath(QStringLiteral("input_fax.txt")) +
                                  S(" ايجاد گرديد "));
                } catch (const support_refusal& e) {
                    prompts().notice(this, e.message);
                }
            });
        });
        connect(del, &QPushButton::clicked, this, [number] {
            number->show();
            number->setFocus();
        });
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
                prompts().notice(this, S(" حذف شد "));
            });
        });
    }

    // Date boxes take a valid Solar Hijri date or the empty date; the check shows its message.
    for (widgets::jalali_date_edit* d : {mdate_, matabar_date_, mdate1_, mdate2_})
        connect(d, &QLineEdit::editingFinished, this, [d] {
            if (!validate_jalali_date(d->date_text())) d->setFocus();
        });
    connect(calc, &QPushButton::clicked, this, [this] { guarded(QStringLiteral("m_calc"), [this] { search(); }); });
    connect(undo, &QPushButton::clicked, this, [this] {
        result_ = {};
        list_->clear_rows();
        for (const QString& name : edits_.keys())
            if (name.startsWith(QLatin1String("m_")) || name.startsWith(QLatin1String("mpart")) ||
                name.startsWith(QLatin1String("mperson_code_sale1")))
                edits_.value(name)->clear();
        for (auto it = checks_.begin(); it != checks_.end(); ++it)
            if (!it.key().startsWith(QLatin1String("print_")) && it.key() != QLatin1String("mactive") &&
                it.key() != QLatin1String("mkharej") && it.key() != QLatin1String("mdollat"))
                it.value()->setChecked(false);
        for (auto it = combos_.begin(); it != combos_.end(); ++it) {
            const QString& n = it.key();
            if (n.startsWith(QLatin1String("m_")) || n == QLatin1String("mmantageh1") ||
                n == QLatin1String("mnahiyeh1") || n == QLatin1String("mshakhes1") || n == QLatin1String("mshakhes2") ||
                n == QLatin1String("file_mix_list")) {
                it.value()->setCurrentIndex(-1);
                it.value()->setEditText(QString());
            }
        }
        mdate1_->clear_date();
        mdate2_->clear_date();
    });
    connect(set_agent, &QPushButton::clicked, this, [this] { set_agent_for_list(); });
    connect(to_group, &QPushButton::clicked, this, [this] { store_as_group(); });
    connect(fax, &QPushButton::clicked, this, [this] { send_to(channel::fax); });
    connect(sms, &QPushButton::clicked, this, [this] { send_to(channel::sms); });
    connect(mail, &QPushButton::clicked, this, [this] { send_to(channel::email); });
    connect(print, &QPushButton::clicked, this, [this] { print_list(); });
    connect(seek, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(
            this, S("لطفا يک فايل انتخاب کنيد"), session().last_file_folder, QStringLiteral("All files (*.*)"));
        if (path.isEmpty() || attachments_grid_->current_row() < 0) return;
        attachments_grid_->set_text(attachments_grid_->current_row(), QStringLiteral("path"), path);
        session().last_file_folder = QFileInfo(path).absolutePath();
    });
    connect(save_file, &QPushButton::clicked, this, [this] { attachment_save(); });
    connect(delete_file, &QPushButton::clicked, this, [this] { attachment_delete(); });
    connect(copy_file, &QPushButton::clicked, this, [this] {
        const QString folder =
            QFileDialog::getExistingDirectory(this, S("لطفا محل را مشخص نماييد"), session().last_browse_folder);
        if (folder.isEmpty()) return;
        session().last_browse_folder = folder;
        attachment_copy_out(folder);
    });
    connect(run_file, &QPushButton::clicked, this, [this] { attachment_open(); });
    connect(edits_.value(QStringLiteral("mserial")), &QLineEdit::editingFinished, this, [this] {
        QLineEdit* e = edits_.value(QStringLiteral("mserial"));
        if (!e->text().trimmed().isEmpty()) e->setText(pad_code(e->text(), store_.code_width()));
    });
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int i) {
        if (adding() && i != 0) {
            tabs_->setCurrentIndex(0);
            return;
        }
        guarded(QStringLiteral("SSTab1"), [this, i] {
            if (i == 0 && list_->current_row() >= 0) {
                const QString code = list_->text(list_->current_row(), QStringLiteral("serial")).trimmed();
                if (code != stored_code()) show_or_empty(code);
            }
        });
    });
    guarded(QStringLiteral("load"), [this] {
        for (const auto& [code, name] : person_group_store(master_context::from(session())).groups())
            combos_.value(QStringLiteral("file_mix_list"))->addItem(name, code);
        combos_.value(QStringLiteral("file_mix_list"))->setCurrentIndex(-1);
        // A person handed over by another screen, else the person with the highest code.
        const QString handed = open_person_code().trimmed();
        show_or_empty(handed.isEmpty() ? store_.last_code() : std::optional<QString>(handed));
        if (mode() != screen_mode::shown) show_or_empty(store_.last_code());
    });
}

QLineEdit* person_screen::line(const char* name, int max_length) {
    auto* e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    if (max_length > 0) e->setMaxLength(max_length);
    edits_.insert(e->objectName(), e);
    return e;
}

QComboBox* person_screen::list_combo(const char* name, int list_kind) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(true);
    combos_.insert(c->objectName(), c);
    list_kinds_.insert(c, list_kind);
    guarded(QStringLiteral("load"), [this, c, list_kind] { fill_list(c, list_kind); });
    // A text typed into a list field must be one of the list's entries.
    connect(c->lineEdit(), &QLineEdit::editingFinished, this, [this, c] {
        const QString typed = c->currentText().trimmed();
        if (typed.isEmpty() || c->findText(typed) >= 0 || c->count() == 0) return;
        prompts().message(this, S(" پارامتر وارد شده معتبر نميباشد 0000  لطفا مجدد وارد نماييد "));
        c->setFocus();
    });
    return c;
}

void person_screen::fill_list(QComboBox* box, int list_kind) {
    const QString kept = box->currentText();
    box->clear();
    for (const coded_list_entry& e : file_list_group(*store_.context().conn, list_kind, store_.context().company))
        box->addItem(e.explain.trimmed());
    box->setEditText(kept);
}

std::optional<QString> person_screen::next_code(const QString& after) {
    // With a result list, moving walks the listed persons.
    if (!result_.empty()) {
        for (int i = 0; i < result_.record_count(); ++i) {
            const QString c = result_.value_at(i, QStringLiteral("serial")).toString().trimmed();
            if (c > after.trimmed()) return c;
        }
        return result_.value_at(result_.record_count() - 1, QStringLiteral("serial")).toString().trimmed();
    }
    return store_.next_code(after);
}

std::optional<QString> person_screen::previous_code(const QString& before) {
    if (!result_.empty()) {
        for (int i = result_.record_count() - 1; i >= 0; --i) {
            const QString c = result_.value_at(i, QStringLiteral("serial")).toString().trimmed();
            if (c < before.trimmed()) return c;
        }
        return result_.value_at(0, QStringLiteral("serial")).toString().trimmed();
    }
    return store_.previous_code(before);
}

bool person_screen::load_record(const QString& code) {
    std::optional<person_record> r = store_.load(code);
    if (!r) return false;
    shown_ = *r;
    copy_to_mem();
    return true;
}

void person_screen::copy_to_mem() {
    const person_record& p = shown_;
    const auto set = [this](const char* name, const QString& v) {
        if (QLineEdit* e = edits_.value(QString::fromLatin1(name)))
            e->setText(v);
        else if (QComboBox* c = combos_.value(QString::fromLatin1(name)))
            c->setCurrentIndex(c->findText(v)), c->setEditText(v);
    };
    set("mserial", p.serial);
    mdate_->set_date_text(p.date.isEmpty() ? empty_date : p.date);
    set("mname", p.name);
    set("mfamily", p.family);
    set("mlaghab", p.laghab);
    set("msex", p.sex);
    set("mtob", p.tob);
    set("mperson", p.person);
    set("msabat", p.sabat);
    set("mshenaseh", p.shenaseh);
    set("meconomy", p.economy);
    set("mnagsh", p.nagsh);
    set("mostan", p.ostan);
    set("mcity", p.city);
    set("mmantageh", p.mantageh);
    set("mnahiyeh", p.nahiyeh);
    set("mtabag", p.tabag);
    set("mshoghol", p.shoghol);
    set("mfaliat", p.faliat);
    set("mbakhsh", p.bakhsh);
    set("martabat", p.artabat);
    set("mpost_code", p.post_code);
    set("MMOBILE", p.mobile);
    set("MFAX1", p.fax1);
    set("MFAX2", p.fax2);
    set("MFAX3", p.fax3);
    set("mfax3", p.fax3);
    set("me_mail", p.e_mail);
    set("minternet", p.internet);
    set("hasab_list", p.hasab);
    set("mperson_code_sale", p.person_sale);
    set("mmatrix", p.matrix ? QString::number(p.matrix) : QString());
    set("matabar", p.atabar ? QString::number(p.atabar) : QString());
    set("matabar2", QString::number(p.atabar2));
    set("matabar3", QString::number(p.atabar3));
    set("matabar4", QString::number(p.atabar4));
    set("matabar5", QString::number(p.atabar5));
    matabar_date_->set_date_text(p.atabar_date.isEmpty() ? empty_date : p.atabar_date);
    set("maddress", p.address);
    set("mattach", p.attach);
    checks_.value(QStringLiteral("mactive"))->setChecked(p.active == 1);
    checks_.value(QStringLiteral("mkharej"))->setChecked(p.kharej == 1);
    if (QCheckBox* d = checks_.value(QStringLiteral("mdollat"))) d->setChecked(p.dollat == 1);
    phones_->clear_rows();
    for (const person_phone& t : p.phones) {
        while (phones_->row_count() < t.radif) phones_->add_row({QString(), QString()});
        phones_->add_row({t.tel, t.mahal});
    }
    indicators_->clear_rows();
    for (const person_indicator& s : p.indicators) indicators_->add_row({s.shakhes, s.description});
    items_->clear_rows();
    for (const person_item& i : p.items) items_->add_row({i.part, i.attach, QString::number(i.fee)});
    if (members_) {
        members_->clear_rows();
        for (const person_member& m : p.members)
            members_->add_row({m.sex, m.laghab, m.name, m.family, m.samat, m.inner_tel, m.tel_new});
    }
    set_stored_code(p.serial);
    fill_attachments();
    attachments_grid_->setEnabled(true);
    history_->fill(store_.history(p.serial));
    signatures_[0] = store_.signature(p.serial, 1);
    signatures_[1] = store_.signature(p.serial, 2);
    signatures_changed_ = false;
    show_signatures();
    picture_number_ = pictures_.count(p.serial) > 0 ? 1 : 0;
    show_picture();
}

void person_screen::show_signatures() {
    QLabel* boxes[] = {img_edit1_, img_edit2_};
    for (int i = 0; i < 2; ++i) {
        QPixmap pm;
        if (!signatures_[i].isEmpty() && pm.loadFromData(signatures_[i]))
            boxes[i]->setPixmap(pm.scaled(boxes[i]->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else
            boxes[i]->clear();
    }
}

void person_screen::show_picture() {
    img_edit3_->clear();
    const int total = stored_code().isEmpty() ? 0 : pictures_.count(stored_code());
    if (picture_number_ > total) picture_number_ = total;
    picture_situation_->setText(total ? QStringLiteral("%1 / %2").arg(picture_number_).arg(total) : QString());
    if (picture_number_ <= 0) return;
    const std::optional<QByteArray> bytes = pictures_.picture(stored_code(), picture_number_);
    QPixmap pm;
    if (bytes && pm.loadFromData(*bytes))
        img_edit3_->setPixmap(pm.scaled(img_edit3_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void person_screen::set_signature(int slot, const QByteArray& image) {
    if (slot < 1 || slot > 2) return;
    signatures_[slot - 1] = image;
    signatures_changed_ = true;
    show_signatures();
}

void person_screen::picture_add(const QByteArray& image) {
    if (stored_code().isEmpty() || adding()) return;
    guarded(QStringLiteral("mfind"), [this, &image] {
        picture_number_ = pictures_.add(stored_code(), image);
        show_picture();
    });
}

void person_screen::picture_delete() {
    if (stored_code().isEmpty() || picture_number_ <= 0) return;
    guarded(QStringLiteral("picture_delete"), [this] {
        if (!prompts().yes_no(this, S(" آيا شما مطمئن هستيد ..... ادامه"))) return;
        pictures_.remove(stored_code(), picture_number_);
        if (picture_number_ > 1) --picture_number_;
        show_picture();
    });
}

void person_screen::picture_move(int step) {
    if (stored_code().isEmpty()) return;
    guarded(QStringLiteral("picture_move"), [this, step] {
        const int total = pictures_.count(stored_code());
        picture_number_ = std::clamp(picture_number_ + step, total ? 1 : 0, total);
        show_picture();
    });
}

void person_screen::fill_attachments() {
    attachments_grid_->clear_rows();
    if (stored_code().isEmpty()) return;
    for (const attachment_row& a : attachments_.list(stored_code())) attachments_grid_->add_row({a.path, a.attach});
    while (attachments_grid_->row_count() < 20) attachments_grid_->add_row({QString(), QString()});
}

void person_screen::empty_file() {
    shown_ = {};
    shown_.kind = kind();
    for (QLineEdit* e : edits_)
        if (!e->objectName().startsWith(QLatin1String("m_")) && e->objectName() != QLatin1String("mpart_code") &&
            e->objectName() != QLatin1String("mperson_code_sale1"))
            e->clear();
    for (const char* name : {"mlaghab", "mostan", "mcity", "mmantageh", "mnahiyeh", "mtabag", "mshoghol", "mfaliat",
                             "mbakhsh", "martabat"})
        if (QComboBox* c = combos_.value(QString::fromLatin1(name))) c->setEditText(QString());
    mdate_->clear_date();
    matabar_date_->clear_date();
    for (widgets::data_grid* g : {phones_, indicators_, items_, members_, attachments_grid_, history_})
        if (g) g->clear_rows();
    signatures_[0].clear();
    signatures_[1].clear();
    signatures_changed_ = false;
    img_edit1_->clear();
    img_edit2_->clear();
    img_edit3_->clear();
    picture_situation_->clear();
    picture_number_ = 0;
    set_stored_code(QString());
}

void person_screen::begin_new() {
    empty_file();
    tabs_->setCurrentIndex(0);
    edits_.value(QStringLiteral("mserial"))->setText(store_.next_free_code());
    checks_.value(QStringLiteral("mactive"))->setChecked(true);
    checks_.value(QStringLiteral("mkharej"))->setChecked(false);
    if (QCheckBox* d = checks_.value(QStringLiteral("mdollat"))) d->setChecked(false);
    if (QComboBox* sex = combos_.value(QStringLiteral("msex"))) sex->setCurrentIndex(0);
    attachments_grid_->setEnabled(false);  // files belong to a saved code
    edits_.value(QStringLiteral("mserial"))->setFocus();
}

person_record person_screen::read_fields() const {
    const auto text = [this](const char* name) {
        if (QLineEdit* e = edits_.value(QString::fromLatin1(name))) return e->text();
        if (QComboBox* c = combos_.value(QString::fromLatin1(name))) return c->currentText();
        return QString();
    };
    person_record r;
    r.kind = kind();
    r.serial = text("mserial");
    r.date = mdate_->date_text();
    r.name = text("mname");
    r.family = text("mfamily");
    r.laghab = text("mlaghab");
    r.sex = text("msex");
    r.tob = text("mtob");
    r.person = text("mperson");
    r.sabat = text("msabat");
    r.shenaseh = text("mshenaseh");
    r.economy = text("meconomy");
    r.nagsh = text("mnagsh");
    r.ostan = text("mostan");
    r.city = text("mcity");
    r.mantageh = text("mmantageh");
    r.nahiyeh = text("mnahiyeh");
    r.tabag = text("mtabag");
    r.shoghol = text("mshoghol");
    r.faliat = text("mfaliat");
    r.bakhsh = text("mbakhsh");
    r.artabat = text("martabat");
    r.post_code = text("mpost_code");
    r.mobile = text("MMOBILE");
    r.fax1 = text("MFAX1");
    r.fax2 = text("MFAX2");
    r.fax3 = kind() == person_kind::natural ? text("MFAX3") : text("mfax3");
    r.e_mail = text("me_mail");
    r.internet = text("minternet");
    r.hasab = text("hasab_list");
    r.person_sale = text("mperson_code_sale");
    r.matrix = int(leading_number(text("mmatrix")));
    r.atabar = amount_of(text("matabar"));
    r.atabar2 = leading_number(text("matabar2"));
    r.atabar3 = leading_number(text("matabar3"));
    r.atabar4 = leading_number(text("matabar4"));
    r.atabar5 = leading_number(text("matabar5"));
    r.atabar_date = matabar_date_->date_text();
    r.address = text("maddress");
    r.attach = text("mattach");
    r.active = checks_.value(QStringLiteral("mactive"))->isChecked() ? 1 : 0;
    r.kharej = checks_.value(QStringLiteral("mkharej"))->isChecked() ? 1 : 0;
    if (QCheckBox* d = checks_.value(QStringLiteral("mdollat"))) r.dollat = d->isChecked() ? 1 : 0;
    for (int i = 0; i < phones_->row_count(); ++i)
        r.phones.push_back({phones_->text(i, QStringLiteral("col1")), phones_->text(i, QStringLiteral("col2")), i});
    for (int i = 0; i < indicators_->row_count(); ++i)
        r.indicators.push_back(
            {indicators_->text(i, QStringLiteral("shakhes")), indicators_->text(i, QStringLiteral("description"))});
    for (int i = 0; i < items_->row_count(); ++i)
        r.items.push_back({items_->text(i, QStringLiteral("part")), items_->text(i, QStringLiteral("desc")),
                           amount_of(items_->text(i, QStringLiteral("fee")))});
    if (members_)
        for (int i = 0; i < members_->row_count() && i < 256; ++i)
            r.members.push_back({members_->text(i, QStringLiteral("onvan")),
                                 members_->text(i, QStringLiteral("laghab")), members_->text(i, QStringLiteral("name")),
                                 members_->text(i, QStringLiteral("family")),
                                 members_->text(i, QStringLiteral("samat")), members_->text(i, QStringLiteral("inner")),
                                 members_->text(i, QStringLiteral("number")), i});
    return r;
}

bool person_screen::chk_sanad() {
    person_record r = read_fields();
    const std::optional<save_refusal> refusal = store_.chk_sanad(r, adding() ? nullptr : &shown_);
    edits_.value(QStringLiteral("mserial"))->setText(r.serial);  // padded by the check
    if (!refusal) return true;
    prompts().message(this, refusal->message);
    if (!refusal->next_code.isEmpty()) edits_.value(QStringLiteral("mserial"))->setText(refusal->next_code);
    focus_field(refusal->focus);
    return false;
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

void person_screen::delete_record() {
    store_.remove(stored_code());
}

person_filter person_screen::read_filter() const {
    person_filter f;
    const auto text = [this](const char* name) {
        if (QLineEdit* e = edits_.value(QString::fromLatin1(name))) return e->text().trimmed();
        if (QComboBox* c = combos_.value(QString::fromLatin1(name))) return c->currentText().trimmed();
        return QString();
    };
    const std::pair<const char*, const char*> equals[] = {
        {"m_laghab", "laghab"},       {"m_sex", "sex"},           {"m_tabag", "tabag"},
        {"m_shoghol", "shoghol"},     {"m_artabat", "artabat"},   {"m_economy", "economy"},
        {"m_post_code", "post_code"}, {"m_e_mail", "e_mail"},     {"m_internet", "internet"},
        {"m_city", "city"},           {"m_ostan", "ostan"},       {"mmantageh1", "mantageh"},
        {"mnahiyeh1", "nahiyeh"},     {"m_mobile", "mobile"},     {"m_fax1", "fax1"},
        {"m_fax2", "fax2"},           {"m_shenaseh", "shenaseh"}, {"m_bakhsh", "bakhsh"},
        {"m_faliat", "faliat"},       {"m_sabat", "sabat"},       {"mperson_code_sale1", "person_sale"}};
    for (const auto& [field, column] : equals)
        if (!text(field).isEmpty()) f.equals.insert(QString::fromLatin1(column), text(field));
    const std::pair<const char*, const char*> contains[] = {
        {"m_name", "name"}, {"m_family", "family"}, {"m_address", "address"}, {"m_attach", "attach"}};
    for (const auto& [field, column] : contains)
        if (!text(field).isEmpty()) f.contains.insert(QString::fromLatin1(column), text(field));
    f.member_name = text("m_nafar");
    const auto state = [this](const char* yes, const char* no) {
        if (checks_.value(QString::fromLatin1(yes))->isChecked()) return 1;
        if (checks_.value(QString::fromLatin1(no))->isChecked()) return 0;
        return -1;
    };
    f.has_fax = state("only_fax", "notonly_fax");
    f.has_mail = state("only_mail", "notonly_mail");
    f.has_mobile = state("ONLY_MOBILE", "notONLY_MOBILE");
    f.active = state("m_unactive", "m_active");
    f.tel = text("m_tel");
    f.part = text("mpart_code");
    QComboBox* groups = combos_.value(QStringLiteral("file_mix_list"));
    if (groups->currentIndex() >= 0 && !groups->currentText().trimmed().isEmpty())
        f.group = groups->currentData().toString();
    f.date_from = mdate1_->date_text();
    f.date_to = mdate2_->date_text();
    f.indicator1 = {text("mshakhes1"), text("m_shakhes1"), text("m_shakhes2")};
    f.indicator2 = {text("mshakhes2"), text("m_shakhes3"), text("m_shakhes4")};
    return f;
}

void person_screen::search() {
    QStringList captions;
    for (const coded_list_entry& e : file_list_group(*store_.context().conn, 72, store_.context().company))
        if (captions.size() < 30) captions << e.explain.trimmed();
    result_ = file_person_list(*store_.context().conn, kind(), store_.context().company, read_filter(), captions);
    list_->fill(result_);
}

void person_screen::set_agent_for_list() {
    if (!can_update()) return;
    guarded(QStringLiteral("m_update1"), [this] {
        if (result_.empty()) {
            prompts().message(this, S(" اشخاص انتخاب نشده است "));
            return;
        }
        const QString agent = edits_.value(QStringLiteral("person_sale_list2"))->text().trimmed();
        if (agent.isEmpty()) {
            prompts().message(this, S(" نماينده فروش انتخاب نشده است "));
            focus_field(QStringLiteral("person_sale_list2"));
            return;
        }
        if (!prompts().yes_no(this, S(" نماينده فروش انتخاب شده بر روي کليه اطلاعات اشخاص انتخاب و ليست شده ثبت ميگردد "
                                      "\r\r آيا شما مطمئن هستيد ؟ ")))
            return;
        if (!prompts().yes_no(this, S(" مجددا \r\r آيا شما مطمئن هستيد ؟ "))) return;
        store_.set_sales_agent(codes_of_rows(result_), agent);
        prompts().notice(this, S(" ثبت شد "));
    });
}

void person_screen::store_as_group() {
    if (result_.empty()) return;
    guarded(QStringLiteral("sendto"), [this] {
        if (!prompts().yes_no(this, store_as_group_question)) return;
        person_group_store(master_context::from(session())).store_list_as_group(codes_of_rows(result_), kind());
        prompts().notice(this, text::saved);
    });
}

void person_screen::send_to(channel ch) {
    guarded(QStringLiteral("send"), [this, ch] {
        if (!session().has_right(channel_right(ch))) {
            prompts().notice(this, no_access);
            return;
        }
        // The send screens come with the messaging area; the recipients wait for them here.
        recipient_handover::instance().put(ch, recipients_of(result_, ch));
    });
}

void person_screen::print_list() {
    if (result_.empty()) return;
    guarded(QStringLiteral("print"), [this] {
        print_choices c;
        const auto on = [this](const char* n) {
            return checks_.value(QStringLiteral("print_") + QString::fromLatin1(n))->isChecked();
        };
        c.tabag = on("tabag");
        c.city = on("city");
        c.post = on("post");
        c.memail = on("memail");
        c.label = on("label");
        c.tel = on("tel");
        c.desc = on("desc");
        c.address = on("address");
        for (const QString& layout : layouts_to_print(kind(), c)) {
            printed_person_list p = print_person_list(layout, result_, session(), comment_->text());
            if (!p.message.isEmpty()) prompts().notice(this, p.message);
            auto* preview = new report::report_preview(std::move(p.document));
            preview->setAttribute(Qt::WA_DeleteOnClose);
            preview->show();
        }
    });
}

void person_screen::attachment_save() {
    const int r = attachments_grid_->current_row();
    if (r < 0 || stored_code().isEmpty()) return;
    guarded(QStringLiteral("save"), [this, r] {
        const auto refusal = attachments_.save(stored_code(), r, attachments_grid_->text(r, QStringLiteral("path")),
                                               attachments_grid_->text(r, QStringLiteral("desc")));
        if (refusal)
            prompts().message(this, refusal->message);
        else
            prompts().notice(this, attachment_saved);
        attachments_grid_->setFocus();
    });
}

void person_screen::attachment_delete() {
    const int r = attachments_grid_->current_row();
    if (r < 0 || stored_code().isEmpty()) return;
    guarded(QStringLiteral("delete"), [this, r] {
        if (!prompts().yes_no(this, S(" آيا شما مطمئن هستيد ..... ادامه"))) return;
        attachments_.remove(stored_code(), r);
        attachments_grid_->clear_rows();
        for (const attachment_row& a : attachments_.list(stored_code())) attachments_grid_->add_row({a.path, a.attach});
        if (attachments_grid_->row_count() == 0)
            for (int i = 0; i < 10; ++i) attachments_grid_->add_row({QString(), QString()});
    });
}

void person_screen::attachment_copy_out(const QString& folder) {
    const int r = attachments_grid_->current_row();
    if (r < 0 || stored_code().isEmpty()) return;
    guarded(QStringLiteral("antaghal"), [this, r, folder] {
        try {
            const std::optional<QString> path = attachments_.copy_out(stored_code(), r, folder);
            prompts().notice(
                this, path ? S(" ذخيره بر روي كامپيوتر انجام گرديد به نام ") + *path : attachment_nothing_stored);
        } catch (const attachment_refusal& e) {
            prompts().notice(this, e.message);
        }
    });
}

void person_screen::attachment_open() {
    const int r = attachments_grid_->current_row();
    if (r < 0 || stored_code().isEmpty()) return;
    guarded(QStringLiteral("run"), [this, r] {
        if (session().export_folder.isEmpty()) {
            prompts().notice(this, attachment_no_export_folder);
            return;
        }
        const std::optional<attachment_row> stored = attachments_.row(stored_code(), r);
        const QString extension =
            attachment_extension(stored ? stored->path : attachments_grid_->text(r, QStringLiteral("path")));
        // A file that would run a program is never opened; it can be copied out instead.
        if (is_executable_type(extension)) {
            prompts().message(this, attachment_not_run);
            return;
        }
        if (!attachments_.data(stored_code(), r)) {
            const QString path = attachments_grid_->text(r, QStringLiteral("path")).trimmed();
            if (!path.isEmpty() && QFileInfo(path).isFile()) QDesktopServices::openUrl(QUrl::fromLocalFile(path));
            return;
        }
        // A private folder of this session; the copy is removed once the viewer had time to read it.
        auto* dir = new QTemporaryDir(QDir(session().export_folder).filePath(QStringLiteral("attach-XXXXXX")));
        if (!dir->isValid()) {
            delete dir;
            prompts().notice(this, attachment_copy_failed);
            return;
        }
        const std::optional<QString> file = attachments_.copy_out(stored_code(), r, dir->path());
        if (file && QFileInfo(*file).isFile()) QDesktopServices::openUrl(QUrl::fromLocalFile(*file));
        QTimer::singleShot(5000, QCoreApplication::instance(), [dir] { delete dir; });
    });
}

}  // namespace masterdata::persons
