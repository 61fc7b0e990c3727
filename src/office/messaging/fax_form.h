#pragma once

// The fax screen `fax_form`: the fax settings of the company, the document to send, the persons
// handed over by the person screens and the toolbar, and the log. Nothing dials here: a send
// writes the document as PDF, with the list of numbers beside it, into the fax outbox folder and
// says so.

#include <QWidget>
#include <vector>

#include "office/messaging/fax_outbox.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace widgets {
class data_grid;
class jalali_date_edit;
class lookup_combo;
}  // namespace widgets

namespace office {

// Writes the document (PDF as it is; a picture or a plain text laid out on A4 pages) as a new PDF
// file in `folder`; returns its path, or throws refusal for a file that cannot be turned into one.
QString write_fax_pdf(const QString& document, const QString& folder);

class fax_form : public QWidget {
    Q_OBJECT
public:
    explicit fax_form(QWidget* parent = nullptr);

    void add_recipient(const QString& fax, const QString& name, const QString& radif = {});
    std::vector<fax_recipient> recipients() const;
    // `m_calc`: the document into the outbox, a log row per recipient.
    void send();
    void show_log();
    void delete_log();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void pick_document();
    void show_document();
    fax_settings shown_settings() const;

    QLineEdit* sender_ = nullptr;
    QLineEdit* server_ = nullptr;
    QLineEdit* code_ = nullptr;
    QLineEdit* document_ = nullptr;
    QLabel* picture_ = nullptr;
    widgets::data_grid* grid_ = nullptr;
    widgets::data_grid* log_ = nullptr;
    widgets::jalali_date_edit* from_ = nullptr;
    widgets::jalali_date_edit* to_ = nullptr;
    widgets::lookup_combo* log_user_ = nullptr;
    bool loaded_ = false;
};

}  // namespace office
