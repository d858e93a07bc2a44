#pragma once

#include "platform/AppError.h"

// A failure of the database layer: a number and a description, as the
// adapters report them. Connection failures (missing driver, unreadable file,
// refused login) carry UnspecifiedFailure.
class DbError : public AppError {
public:
    using AppError::AppError;

    // The unspecified-failure code (E_FAIL) of a missing or unusable driver.
    static constexpr long UnspecifiedFailure = -2147467259L;
    // A statement the database could not run.
    static constexpr long CommandFailed = -2147217900L;
    // The row to update is no longer found in the table.
    static constexpr long RowNotFound = -2147217864L;
    static constexpr long WrongArguments = 3001;
    static constexpr long NoCurrentRecord = 3021;
    static constexpr long NotUpdatable = 3251;
    static constexpr long ItemNotFound = 3265;
    static constexpr long ObjectClosed = 3704;

    static DbError ItemNotFoundError(const QString& name) {
        return DbError(ItemNotFound,
                       QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                      "name or ordinal: '%1'.")
                           .arg(name));
    }
    static DbError NoCurrentRecordError() {
        return DbError(NoCurrentRecord, QStringLiteral("Either BOF or EOF is True, or the current record has "
                                                       "been deleted. Requested operation requires a current "
                                                       "record."));
    }
    static DbError ObjectClosedError() {
        return DbError(ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
    }
    static DbError AccessWriteRefused() {
        return DbError(NotUpdatable, QStringLiteral("Access database files can only be read on this system. "
                                                    "Use a SQLite database file (*.db3) to write."));
    }
};
