#pragma once

#include <QString>
#include <QtGlobal>

struct session_state;
class QWidget;

// Opens the cash or cheque screen of a treasury document kind (1 cash receipt, 2 cash payment,
// 3 cheque receipt, 4 cheque payment) on the document of `serial` (0: the screen's last
// document), for a user who holds the kind's right; without it nothing happens. Returns the name
// of the screen shown, or '' when none was.
QString open_treasury_document(QWidget* owner, session_state& session, int kind, qint64 serial);
