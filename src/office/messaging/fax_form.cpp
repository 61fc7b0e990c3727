#include "office/messaging/fax_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextLayout>
#include <QVBoxLayout>
#include <algorithm>

#include "library/jalali_calendar.h"
#include "library/lookup_binding.h"
#include "library/refusal.h"
#include "library/screen_guard.h"
#include "library/record_screen.h"
#include "library/session_state.h"
#include "library/user_prompts.h"
#include "masterdata/persons/person_recipients.h"
#include "office/messaging/message_log.h"
#include "office/messaging/recipient_file_actions.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "platform/report/page_painter.h"
#include "platform/report/report_exports.h"
#include "platform/report/report_fonts.h"
#include "platform/widgets/data_grid.h"
#include "platform/widgets/lookup_combo.h"
#include "platform/widgets/jalali_date_edit.h"
#include "platform/widgets/named_controls.h"
#include "shell/recipient_list.h"

namespace office {

namespace {

QString u(const char* s) {
    return QString::fromUtf8(s);
}

struct busy {
    busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~busy() { QApplication::restoreOverrideCursor(); }
};

// A fax goes on A4 pages.
const QSizeF a4(11906, 16838);  // twips
constexpr double fax_margin = 1134;  // 2 cm

// A picture fitted to the page's width or height, at the top, centred across.
report::report_page fax_picture_page(const QImage& picture) {
    report::report_page page;
    page.size = a4;
    report::page_item it;
    it.kind = report::item_kind::picture;
    it.name = QStringLiteral("picture");
    const QSizeF fitted = QSizeF(picture.size()).scaled(a4, Qt::KeepAspectRatio);
    it.box = QRectF(QPointF((a4.width() - fitted.width()) / 2, 0), fitted);
    it.picture = picture;
    page.items.push_back(std::move(it));
    return page;
}

// A plain text laid out right to left on A4 pages within 2 cm margins, in the first report font:
// each paragraph broken into lines at the width, a new page when the page is full.
report::report_document fax_text_pages(const QString& text) {
    report::report_document doc;
    report::page_item line;
    line.kind = report::item_kind::text;
    line.name = QStringLiteral("text");
    line.family = report::report_font_family(1);
    line.size = 12;
    const QFont font = report::item_font(line);
    const double width = a4.width() - 2 * fax_margin;
    const double height = QFontMetricsF(font).lineSpacing();
    double y = a4.height();  // a new page on the first line
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString& paragraph : body.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption o;
        o.setTextDirection(Qt::RightToLeft);
        o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(o);
        layout.beginLayout();
        std::vector<QString> lines;
        for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
            l.setLineWidth(width);
            lines.push_back(paragraph.mid(l.textStart(), l.textLength()).trimmed());
        }
        layout.endLayout();
        if (lines.empty()) lines.emplace_back();
        for (const QString& t : lines) {
            if (y + height > a4.height() - fax_margin) {
                doc.pages.push_back(report::report_page{a4, {}});
                y = fax_margin;
            }
            if (!t.isEmpty()) {
                line.text = t;
                line.box = QRectF(fax_margin, y, width, height);
                doc.pages.back().items.push_back(line);
            }
            y += height;
        }
    }
    return doc;
}

}  // namespace

QString write_fax_pdf(const QString& document, const QString& folder) {
    const QFileInfo source(document.trimmed());
    if (!source.isFile()) throw std::runtime_error("fax document not found");
    if (!QDir().mkpath(folder)) throw std::runtime_error("fax outbox folder cannot be made");
    // A new name each time: an earlier fax waiting in the outbox is never replaced.
    const QString base = QStringLiteral("fax_") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_hhmmss"));
    QString path = QDir(folder).filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFile::exists(path); ++n) path = QDir(folder).filePath(base + QStringLiteral("_%1.pdf").arg(n));
    const QString suffix = source.suffix().toLower();
    if (suffix == QStringLiteral("pdf")) {
        if (!QFile::copy(source.absoluteFilePath(), path)) throw std::runtime_error("fax document cannot be copied");
        return path;
    }
    QImageReader pictures(source.absoluteFilePath());
    const bool is_picture = pictures.canRead();
    const bool is_text = suffix == QStringLiteral("txt");
    if (!is_picture && !is_text) throw std::runtime_error("fax document is no PDF, picture or text");
    report::report_document pages;
    if (is_text) {
        QFile f(source.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("fax document cannot be read");
        pages = fax_text_pages(QString::fromUtf8(f.readAll()));
    } else {
        do {
            const QImage picture = pictures.read();
            if (picture.isNull()) break;
            pages.pages.push_back(fax_picture_page(picture));
        } while (pictures.jumpToNextImage());
    }
    if (pages.pages.empty()) throw std::runtime_error("fax document holds no page");
    pages.name = source.completeBaseName();
    QString error;
    if (!report::export_pdf(pages, path, &error)) throw std::runtime_error(error.toStdString());
    return path;
}

fax_form::fax_form(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fax_form"));
    setWindowTitle(u("فرم ارسال فکس"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* v = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    v->addWidget(tabs);

    auto* settings = new QWidget(tabs);
    auto* sv = new QVBoxLayout(settings);
    auto* form = new QFormLayout;
    sender_ = widgets::text_box(settings, "mdisplay_name", 100);
    server_ = widgets::text_box(settings, "mmail_address", 100);
    code_ = widgets::text_box(settings, "mssl", 100);
    document_ = widgets::text_box(settings, "mfile_attach1", 200);
    form->addRow(u("نام فرستنده"), sender_);
    form->addRow(u("نام فکس سرور"), server_);
    form->addRow(u("کد داخلي خط آزاد در سانترال"), code_);
    auto* file_row = new QHBoxLayout;
    file_row->addWidget(document_, 1);
    QPushButton* pick = widgets::push_button(settings, "mfind1", u("انتخاب فايل"));
    QPushButton* view = widgets::push_button(settings, "mview", u("نمايش تصوير"));
    file_row->addWidget(pick);
    file_row->addWidget(view);
    form->addRow(u("فايل ارسالي"), file_row);
    sv->addLayout(form);
    picture_ = new QLabel(settings);
    picture_->setObjectName(QStringLiteral("ImgEdit1"));
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setMinimumHeight(200);
    sv->addWidget(picture_, 1);
    tabs->addTab(settings, u("تنظيمات"));

    auto* sending = new QWidget(tabs);
    auto* nv = new QVBoxLayout(sending);
    auto* note = new QLabel(u("فقط شرکتهايي که داراي شماره فکس هستند ليست شده است"), sending);
    note->setObjectName(QStringLiteral("Text1"));
    nv->addWidget(note);
    grid_ = new widgets::data_grid(sending);
    grid_->setObjectName(QStringLiteral("SSDBGrid1"));
    grid_->set_columns({widgets::make_column("fax", "شماره فکس", 200), widgets::make_column("person_name", "نام", 300),
                        widgets::make_column("radif", "رديف", 60)});
    grid_->set_allow_add_new(true);
    grid_->set_allow_delete(true);
    grid_->set_enter_as_tab(true);
    nv->addWidget(grid_, 1);
    QPushButton* send_button = widgets::push_button(sending, "m_calc", u("ارسال فکس"));
    auto* files = new QHBoxLayout;
    auto* path = widgets::read_only_box(sending, "mfile_file", 500);
    QPushButton* find = widgets::push_button(sending, "find", u("انتخاب فايل"));
    QPushButton* save_list = widgets::push_button(sending, "update", u("ذخيره بصورت XML"));
    files->addWidget(send_button);
    files->addWidget(path, 1);
    files->addWidget(find);
    files->addWidget(save_list);
    nv->addLayout(files);
    const list_file_kind kind{QStringLiteral("fax_file"), QStringLiteral("fax"), QStringLiteral("fax"), QString()};
    connect(save_list, &QPushButton::clicked, this, [this, kind] { save_recipient_list(this, grid_, kind); });
    connect(find, &QPushButton::clicked, this, [this, path, kind] {
        load_recipient_list(this, path, kind, [this](const listed_recipient& r) { add_recipient(r.address, r.person_name); });
    });
    tabs->addTab(sending, u("ارسال فکس"));

    auto* reports = new QWidget(tabs);
    auto* rv = new QVBoxLayout(reports);
    auto* row = new QHBoxLayout;
    from_ = new widgets::jalali_date_edit(reports);
    from_->setObjectName(QStringLiteral("mdate1"));
    to_ = new widgets::jalali_date_edit(reports);
    to_->setObjectName(QStringLiteral("mdate2"));
    check_date_on_leave(from_, this);
    check_date_on_leave(to_, this);
    log_user_ = log_user_box(reports);
    row->addWidget(new QLabel(u("از تاريخ"), reports));
    row->addWidget(from_);
    row->addWidget(new QLabel(u("تا"), reports));
    row->addWidget(to_);
    row->addWidget(new QLabel(u("نام كاربر"), reports));
    row->addWidget(log_user_, 1);
    QPushButton* show = widgets::push_button(reports, "m_calc1", u("محاسبه"));
    QPushButton* remove = widgets::push_button(reports, "m_delete", u("حذف اطلاعات"));
    row->addWidget(show);
    row->addWidget(remove);
    rv->addLayout(row);
    log_ = new widgets::data_grid(reports);
    log_->setObjectName(QStringLiteral("SSDBGrid2"));
    log_->set_columns({widgets::make_column("amal", "فايل ارسالي", 260), widgets::make_column("attach", "توضيح", 360),
                       widgets::make_column("serial", "serial", 60), widgets::make_column("name", "نام كاربر", 140),
                       widgets::make_column("date", "تاريخ / ساعت", 170)});
    log_->set_column_visible(QStringLiteral("serial"), false);
    log_->set_read_only(true);
    rv->addWidget(log_, 1);
    tabs->addTab(reports, u("گزارشات"));

    connect(pick, &QPushButton::clicked, this, [this] { pick_document(); });
    connect(view, &QPushButton::clicked, this, [this] { show_document(); });
    connect(send_button, &QPushButton::clicked, this, [this] { send(); });
    connect(show, &QPushButton::clicked, this, [this] { guarded(this, QStringLiteral("m_calc1"), [this] { show_log(); }); });
    connect(remove, &QPushButton::clicked, this, [this] { delete_log(); });

    guarded(this, QStringLiteral("load"), [this] {
        session_state& s = current_session();
        from_->set_date_text(s.today);
        to_->set_date_text(s.today);
        if (s.conn) {
            fill_log_users(log_user_, message_log_users(*s.conn, s.company));
            const fax_settings f = load_fax_settings(*s.conn, s.company);
            sender_->setText(f.display_name);
            server_->setText(f.mail_address);
            code_->setText(f.mail_port);
            document_->setText(f.file_attach1);
            loaded_ = true;
        }
        std::vector<std::pair<QString, QString>> handed;  // (name, number)
        if (auto rows = take_recipients(recipient_kind::fax))
            for (const recipient_row& r : *rows) handed.emplace_back(r.name, r.fax);
        for (const auto& r : masterdata::persons::recipient_handover::instance().take(masterdata::persons::channel::fax))
            handed.emplace_back(r.name, r.address);
        std::stable_sort(handed.begin(), handed.end());
        handed.erase(std::unique(handed.begin(), handed.end()), handed.end());
        int radif = 0;
        for (auto [name, fax] : handed) {
            if (fax.isEmpty() || fax == QStringLiteral(",")) continue;
            if (fax.endsWith(QLatin1Char(','))) fax.chop(1);
            add_recipient(fax, name, QString::number(++radif));
        }
    });
}

void fax_form::add_recipient(const QString& fax, const QString& name, const QString& radif) {
    grid_->add_row({fax, name, radif});
}

std::vector<fax_recipient> fax_form::recipients() const {
    std::vector<fax_recipient> out;
    for (int i = 0; i < grid_->row_count(); ++i) {
        const fax_recipient r{grid_->text(i, QStringLiteral("fax")), grid_->text(i, QStringLiteral("person_name"))};
        if (!r.fax.trimmed().isEmpty() || !r.person_name.trimmed().isEmpty()) out.push_back(r);
    }
    return out;
}

void fax_form::pick_document() {
    const QString path = QFileDialog::getOpenFileName(this, u("لطفا فايل مورد نظرتان را انتخاب نماييد"),
                                                      current_session().last_file_folder, QStringLiteral("all files(*.*)"));
    if (!path.isEmpty()) document_->setText(path);
}

void fax_form::show_document() {
    const QImage image(document_->text());
    if (image.isNull()) {
        picture_->clear();
        active_prompts().notice(this, u(" اشکالي در نمايش تصوير وجود دارد "));
        return;
    }
    picture_->setPixmap(QPixmap::fromImage(image).scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void fax_form::send() {
    const std::vector<fax_recipient> rows = recipients();
    if (rows.empty()) {
        active_prompts().message(this, u(" ليست آدرس فکس ها خالي ميباشد .... ارسال امكان پذير نيست "));
        return;
    }
    if (!active_prompts().yes_no(this, u(" آيا شما مطمئن هستيد ..... ادامه "))) return;
    QString written;
    bool failed = false;
    guarded(this, QStringLiteral("m_calc"), [&] {
        busy b;
        session_state& s = current_session();
        QStringList files;
        try {
            const QString pdf = write_fax_pdf(document_->text(), fax_outbox_folder(s.program_folder));
            files << pdf;
            files << write_fax_job_list(pdf, sender_->text(), code_->text(), rows);
            // The log rows of one send are written together or not at all.
            db::transaction t(*s.conn);
            const QString stamp = server_now_jalali(*s.conn);
            for (const fax_recipient& r : rows)
                log_fax_queued(*s.conn, s.company, s.user_serial, s.user_name, stamp, document_->text(), r);
            t.commit();
            written = pdf;
        } catch (const refusal&) {
            throw;
        } catch (const std::exception&) {
            // Nothing is left in the outbox for a send that did not complete: no fax goes out unlogged.
            for (const QString& f : files) QFile::remove(f);
            failed = true;
        }
    });
    if (failed) active_prompts().notice(this, u(" اشکالي در ارسال فکس وجود دارد "));
    if (!written.isEmpty())
        active_prompts().notice(this, u(" فکس بصورت فايل PDF در پوشه ارسال فکس قرار گرفت : ") + QDir::toNativeSeparators(written));
}

void fax_form::show_log() {
    session_state& s = current_session();
    if (!s.conn) return;
    busy b;
    const int user = log_user_serial(log_user_);
    const db::row_set rows = fax_log(*s.conn, s.company, from_->date_text(), to_->date_text(), user);
    take_saved_grid_layout(s.layout_report_folder, log_, QStringLiteral("fax_form1.grd"));
    log_->fill(rows);
}

void fax_form::delete_log() {
    if (!active_prompts().yes_no(this, u(" اسناد بطور كامل حذف ميگردند ..... ادامه"))) return;
    guarded(this, QStringLiteral("m_delete"), [this] {
        session_state& s = current_session();
        if (!s.has_right(QStringLiteral("MENU_AMKAN_FAX"))) {
            active_prompts().notice(this, u(" امکان دسترسي نداريد "));
            return;
        }
        delete_fax_log(*s.conn, s.company, s.user_serial, s.user_name, server_now_jalali(*s.conn), rights_guard::of(s));
        show_log();
        active_prompts().notice(this, u(" اسناد حذف شدند "));
    });
}

fax_settings fax_form::shown_settings() const {
    return {sender_->text().trimmed(), server_->text().trimmed(), code_->text().trimmed(), document_->text().trimmed()};
}

void fax_form::closeEvent(QCloseEvent* e) {
    session_state& s = current_session();
    guarded(this, QStringLiteral("close"), [&s, this] {
        if (!s.conn || !loaded_ || !s.has_right(QStringLiteral("MENU_AMKAN_FAX"))) return;
        save_fax_settings(*s.conn, s.company, rights_guard::of(s), shown_settings());
    });
    e->accept();
}

}  // namespace office
