#pragma once

// Hands the accounting voucher writer and the stock slip writer to the document areas
// (documents::set_document_writers); they live until the program ends.
void install_document_writers();
