#pragma once

#include <QString>

// Whether a row matches a search: a plain, case-sensitive substring test of
// the query on the row's search copies (the caller lower-cases the query and,
// for tiles and items, the copies). An empty query matches everything.
class SearchFilter {
public:
    static bool Matches(const QString& query, const QString& title, const QString& description)
    {
        return query.isEmpty() || title.contains(query) || description.contains(query);
    }
};
