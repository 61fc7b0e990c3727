#pragma once

// What the invoice and pro-forma screens show, as their prints read it. The printing area stands
// above the sales screens: it finds the screen it prints among the open windows through these
// and reads it without linking the screens.

#include "sales/sale_invoice_record.h"
#include "sales/sale_invoice_rules.h"
#include "sales/sale_proforma_store.h"
#include "sales/sale_settings.h"

namespace sales {

class shown_invoice {
public:
    virtual ~shown_invoice() = default;
    // The invoice shown, as read back from the controls (a refusal names the control).
    virtual sale_invoice read_invoice() = 0;
    // The invoice as last loaded or saved.
    virtual const sale_invoice& loaded() const = 0;
    // The figures the foot of the screen shows.
    virtual const invoice_totals& totals() const = 0;
    // The settings the screen works under (the save's tax rounding among them).
    virtual const sale_settings& settings() const = 0;
};

class shown_proforma {
public:
    virtual ~shown_proforma() = default;
    // The pro-forma shown, as read back from the controls.
    virtual sale_proforma read_proforma() = 0;
};

}  // namespace sales
