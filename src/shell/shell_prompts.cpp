#include "shell/shell_prompts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QSet>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>

#include "library/msg_box.h"
#include "library/notices.h"
#include "library/show_form.h"
#include "library/search_dialogs.h"
#include "library/session_state.h"
#include "platform/db/row_set.h"
#include "platform/widgets/button_pictures.h"
#include "platform/widgets/lookup_combo.h"
#include "shell/screen_registry.h"

using namespace Qt::Literals::StringLiterals;

QString dialog_prompts::pick_folder(const QString& start, const QString& title) {
    QFileDialog d(owner_, title, start);
    configure_folder_dialog(d);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return QString();
    return d.selectedFiles().constFirst();
}

void configure_folder_dialog(QFileDialog& d) {
    d.setObjectName(u"browse_folder"_s);
    // The program's own dialog in the list view: the platform's dialog and the detail view show
    // Gregorian modification dates, which mean nothing to the users of a Solar Hijri system.
    d.setOption(QFileDialog::DontUseNativeDialog, true);
    d.setOption(QFileDialog::ShowDirsOnly, true);
    d.setFileMode(QFileDialog::Directory);
    d.setViewMode(QFileDialog::List);
    d.setLayoutDirection(Qt::RightToLeft);
    // The detail view cannot be chosen inside the dialog either.
    for (const char* name : {"detailModeButton", "listModeButton"})
        if (QWidget* b = d.findChild<QWidget*>(QLatin1String(name))) b->hide();
}

bool dialog_prompts::ask_search(search_answers& answers, bool filter) {
    // The library's search and filter dialogs, which keep the answers in the session's search
    // fields and show them again when they open. OK hands them over; Cancel ends the tool; Esc
    // closes the dialog without changing a field, so the tool opens it again.
    session_state& s = current_session();
    s.search_ok = 1;
    bool accepted = false;
    while (!accepted && s.search_ok == 1) {
        std::unique_ptr<search_dialog_base> d;
        if (filter)
            d = std::make_unique<filter_string>(owner_);
        else
            d = std::make_unique<find_string>(owner_);
        // Shown as every screen is, enlarged and restyled by the zoom factor.
        show_form(d.get(), form_kind::dialog);
        accepted = d->result() == QDialog::Accepted;
    }
    answers.ok = accepted;
    answers.text = s.search_text;
    answers.combined = s.search_tarkib != 0;
    answers.and_words = s.search_or_flag != 0;
    answers.option = s.search_option == 1 ? 1 : 2;
    return accepted;
}

int dialog_prompts::run_chooser(const QString& chooser) {
    // The choosers are screens of the invoice-print registry; each leaves its answer in the
    // session's print variant.
    shell_session().sanad_print_variant = 0;
    QWidget* w = screen_registry::create(chooser, owner_);
    if (auto* d = qobject_cast<QDialog*>(w)) {
        // Shown as every dialog is, enlarged by the zoom factor; it returns once closed.
        show_form(d);
        delete d;
        return shell_session().sanad_print_variant;
    }
    delete w;
    notice(u" فرم انتخاب نوع چاپ هنوز آماده نشده است "_s);
    return 0;
}

void dialog_prompts::run_comment(QWidget* screen, const QString& dialog) {
    QLineEdit* comment = screen ? screen->findChild<QLineEdit*>(u"comment"_s) : nullptr;
    QDialog d(owner_);
    d.setObjectName(dialog);
    d.setLayoutDirection(Qt::RightToLeft);
    // The books' comment dialogs whose caption is their own.
    static const QHash<QString, QString> captions = {
        {u"sale_pish_comment"_s, u"فرم توضيحات دفتر  پيش فاكتور فروش"_s},
        {u"sale_book_dish_comment"_s, u"فرم توضيحات دفتر فروش ظروف"_s},
        {u"kharid_book_dish_comment"_s, u"فرم توضيحات دفتر خريد ظروف"_s},
        {u"sale_book_dollar_comment"_s, u"فرم توضيحات دفتر فروش ارزي"_s},
        {u"sale_book_expire_comment"_s, u"فرم توضيحات دفتر فروش با تاريخ اعتبار"_s},
        {u"kharid_book_expire_comment"_s, u"فرم توضيحات دفتر خريد با تاريخ اعتبار"_s},
        {u"sale_book_latin_comment"_s, u"فرم توضيحات دفتر فروش با كد بين المللي"_s},
        {u"sale_book_serial_comment"_s, u"فرم توضيحات دفتر فروش با شماره سريال"_s},
        {u"kharid_book_serial_comment"_s, u"فرم توضيحات دفتر خريد با شماره سريال"_s},
        {u"file_real_comment"_s, u"فرم توضيحات گزارش اشخاص حقيقي"_s},
        {u"file_unreal_comment"_s, u"فرم توضيحات گزارش اشخاص حقوقي"_s}};
    d.setWindowTitle(captions.value(dialog, u"توضيحات"_s));
    auto* lay = new QVBoxLayout(&d);
    auto* text = new QLineEdit(comment ? comment->text() : QString(), &d);
    text->setObjectName(u"Text1"_s);
    lay->addWidget(text);
    // Two picture buttons, without words or tips: the confirm and cancel pictures of the dialogs' list.
    auto* ok = widgets::list_button(&d, "ok", {"ok", 1}, QString());
    auto* cancel = widgets::list_button(&d, "anseraf", {"ok", 2}, QString());
    ok->setAccessibleName(u"تاييد"_s);
    cancel->setAccessibleName(u"انصراف"_s);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch();
    lay->addLayout(row);
    // Centred across the screen, a quarter down the free height; the pro-forma book's and the
    // person lists' dialogs stand centred down it.
    static const QSet<QString> centred_down = {u"sale_pish_comment"_s, u"file_real_comment"_s, u"file_unreal_comment"_s};
    d.adjustSize();
    set_placement(&d, {centred_down.contains(dialog) ? 2 : 4});
    show_form(&d);
    if (d.result() == QDialog::Accepted && comment) comment->setText(text->text());
}

std::optional<font_choice> dialog_prompts::choose_font(const std::optional<font_choice>& last) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, last ? last->font : QFont(), owner_, u"تغيير فونت"_s);
    if (!ok) return std::nullopt;
    const QColor c = QColorDialog::getColor(last ? last->color : QColor(Qt::black), owner_, u"رنگ"_s);
    if (!c.isValid()) return std::nullopt;
    return font_choice{f, c};
}

std::optional<chart_request> dialog_prompts::ask_chart(const std::vector<QString>& captions, const QString& title) {
    QDialog d(owner_);
    d.setObjectName(u"namodar"_s);
    d.setWindowTitle(u"انتخاب سطر و ستون نمودار"_s);
    d.setLayoutDirection(Qt::RightToLeft);
    auto* lay = new QVBoxLayout(&d);
    auto* label = new QLabel(
        u"\r\nبراي رسم نمودار حتما بايد دو مشخه سطر و ستون مشخص گردد\r\n"
        u"در ذيل امكان انتخاب سطر و ستون نمودار وجود دارد\r\n\r\n"
        u"امكان تغيير عنوان پيش فرض نمودار وجود دارد\r\n\r\n"
        u"اولين 10 رديف گزارش براي رسم نمودار انتخاب ميگردد امكان تغيير\r\n"
        u"تعداد آن نيز وجود دارد\r\n"_s,
        &d);
    label->setObjectName(u"label"_s);
    lay->addWidget(label);
    auto* form = new QFormLayout;
    // Two drop-down lists of the grid's captioned columns: the caption shown under the list's
    // head, the column's index held in a hidden column.
    auto column_list = [&](const QString& shown, const QString& head) {
        db::row_set entries({shown, u"number"_s}, {});
        for (size_t i = 0; i <= 50 && i < captions.size(); ++i)
            if (!captions[i].trimmed().isEmpty()) entries.add_row({captions[i], int(i)});
        auto* list = new widgets::lookup_combo(&d);
        list->setObjectName(shown);
        list->set_rows(std::move(entries));
        list->set_columns({widgets::make_column(shown, head, 200), widgets::make_column("number", QString(), 0, false)});
        list->set_display_column(shown);
        list->set_value_column(u"number"_s);
        form->addRow(list);
        return list;
    };
    widgets::lookup_combo* rows = column_list(u"rows"_s, u"انتخاب سطر"_s);
    widgets::lookup_combo* cols = column_list(u"cols"_s, u"انتخاب ستون"_s);
    auto* count = new QLineEdit(u"10"_s, &d);
    count->setObjectName(u"mreport_namodar"_s);
    // The count box has no caption: the instructions above speak of it.
    form->addRow(QString(), count);
    auto* chart_title = new QLineEdit(title, &d);
    chart_title->setObjectName(u"mtitle_chart"_s);
    form->addRow(u"عنوان نمودار"_s, chart_title);
    lay->addLayout(form);
    auto* ok = widgets::list_button(&d, "ok", {"ok", 1}, u"تاييد / قبول"_s);
    auto* cancel = widgets::list_button(&d, "anseraf", {"ok", 2}, u"انصراف / خروج"_s);
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    lay->addWidget(ok);
    lay->addWidget(cancel);
    // Centred across the screen, a quarter down the free height.
    d.adjustSize();
    set_placement(&d, {4});
    show_form(&d);
    if (d.result() != QDialog::Accepted) return std::nullopt;
    chart_request r;
    r.row_limit = count->text().trimmed().toInt();
    r.title = chart_title->text();
    r.label_column = rows->position() >= 0 ? rows->value().toInt() : 0;
    r.value_column = cols->position() >= 0 ? cols->value().toInt() : 0;
    r.value_caption = cols->position() >= 0 ? cols->value(u"cols"_s).toString() : QString();
    return r;
}

void dialog_prompts::show_sum(const QString& total) {
    show_column_sum(total);
}
