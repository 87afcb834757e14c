#pragma once

// Statements that must land together or not at all: begun on construction,
// rolled back on destruction unless committed. Where a transaction cannot
// begin (one is open already), the statements run on their own.
class Transaction {
public:
    Transaction();
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // False when the statements could not be made to last.
    bool Commit();

private:
    bool open = false;
};
