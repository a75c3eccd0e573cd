/*
 * Copies the thirteen column indices of a ColumnMap into plain ints once, at construction, so
 * per-row code reads fields instead of querying the map. The views treat an index of 0 or less as
 * a missing column. The copy is a snapshot: later changes to the map are not seen.
 */
#pragma once

#include "ledger/ColumnKeys.h"

namespace cashbook {

// The columns a view reads, looked up once per view rather than per row.
class ViewColumns final
{
public:
    explicit ViewColumns(const ColumnMap &m)
        : m_wmd(m.wmd()), m_wkc(m.wkc()), m_wkm(m.wkm()), m_skc(m.skc()), m_skm(m.skm()), m_wcn(m.wcn()),
          m_wtc(m.wtc()), m_wtn(m.wtn()), m_wnk(m.wnk()), m_wsk(m.wsk()), m_wzk(m.wzk()), m_wmk(m.wmk()),
          m_wym(m.wym())
    {
    }
    int wmd() const { return m_wmd; }
    int wkc() const { return m_wkc; }
    int wkm() const { return m_wkm; }
    int skc() const { return m_skc; }
    int skm() const { return m_skm; }
    int wcn() const { return m_wcn; }
    int wtc() const { return m_wtc; }
    int wtn() const { return m_wtn; }
    int wnk() const { return m_wnk; }
    int wsk() const { return m_wsk; }
    int wzk() const { return m_wzk; }
    int wmk() const { return m_wmk; }
    int wym() const { return m_wym; }

private:
    int m_wmd, m_wkc, m_wkm, m_skc, m_skm, m_wcn, m_wtc, m_wtn, m_wnk, m_wsk, m_wzk, m_wmk, m_wym;
};

} // namespace cashbook
