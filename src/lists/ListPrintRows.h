#pragma once

#include "lists/ListEditorModel.h"
#include "util/PrintableList.h"

namespace cashbook {

// A list editor's grid as the list print takes it: the row number, the code,
// the name and the display flag (accounts) or the account name
// (descriptions); the hidden usage count is not printed.
PrintableList printableList(const ListEditorModel &model);

} // namespace cashbook
