/*
 * Supplies the default clock answers and holds the process-wide pointer to the context in use.
 */
#include "data/table_context.h"

namespace data {

namespace {
const TableContext kDefault;
const TableContext* g_context = &kDefault;
}  // namespace

long long TableContext::serverTime() const {
    return static_cast<long long>(std::time(nullptr));
}

std::tm TableContext::localTime(long long seconds) const {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&time, &local);
    return local;
}

const TableContext& tableContext() {
    return *g_context;
}

void setTableContext(const TableContext* context) {
    // Null becomes kDefault, so g_context is never null and tableContext() can dereference it
    // unchecked.
    g_context = context ? context : &kDefault;
}

}  // namespace data
