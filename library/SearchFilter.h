#pragma once

#include <QString>

// Whether a row matches a search: a plain substring test of the query on
// the row's search copies, both already folded (SearchFold), so the test
// itself needs no care for case or spelling. An empty query matches
// everything.
class SearchFilter {
public:
    static bool Matches(const QString& query, const QString& title, const QString& description)
    {
        return query.isEmpty() || title.contains(query) || description.contains(query);
    }
};
