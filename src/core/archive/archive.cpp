#include "core/archive/archive.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include <soci/postgresql/soci-postgresql.h>
#include <soci/soci.h>
#include <soci/sqlite3/soci-sqlite3.h>

#include "core/archive/archive_db.h"
#include "core/platform/data_dir.h"

namespace ravik {

namespace {

bool IsServerAddress(std::string_view text) {
    return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

// The tables, in the order they are made. Record bytes take the engine's
// byte type; everything else is the same text on both engines.
std::vector<std::string> SchemaStatements(const char* bytesType) {
    const std::string bytes = bytesType;
    return {
        "CREATE TABLE IF NOT EXISTS archive_schema (version INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS archived_files ("
        " id BIGINT PRIMARY KEY, path TEXT NOT NULL UNIQUE, content_hash TEXT NOT NULL,"
        " size BIGINT NOT NULL, modified BIGINT NOT NULL, header_lines TEXT NOT NULL,"
        " header " + bytes + " NOT NULL, site TEXT NOT NULL, site_key TEXT NOT NULL,"
        " title TEXT NOT NULL, file_version DOUBLE PRECISION NOT NULL,"
        " reading_count INTEGER NOT NULL, damaged INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS archived_readings ("
        " file_id BIGINT NOT NULL, reading_no INTEGER NOT NULL, mode INTEGER NOT NULL,"
        " qvno INTEGER NOT NULL, taken TEXT NOT NULL, device_class INTEGER NOT NULL,"
        " l_value DOUBLE PRECISION NOT NULL, l_prec DOUBLE PRECISION NOT NULL,"
        " k_value DOUBLE PRECISION NOT NULL, k_prec DOUBLE PRECISION NOT NULL,"
        " seconds DOUBLE PRECISION NOT NULL, hidden INTEGER NOT NULL,"
        " annotations TEXT NOT NULL, fields TEXT NOT NULL, PRIMARY KEY (file_id, reading_no))",
        // The record bytes sit apart, so that a search that reads many
        // readings' fields does not read their spectra as well.
        "CREATE TABLE IF NOT EXISTS archived_records ("
        " file_id BIGINT NOT NULL, reading_no INTEGER NOT NULL, record " + bytes + " NOT NULL,"
        " PRIMARY KEY (file_id, reading_no))",
        "CREATE TABLE IF NOT EXISTS archived_elements ("
        " file_id BIGINT NOT NULL, reading_no INTEGER NOT NULL, element TEXT NOT NULL,"
        " value DOUBLE PRECISION NOT NULL, prec DOUBLE PRECISION NOT NULL,"
        " below_lod INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS archived_files_site ON archived_files (site_key)",
        "CREATE INDEX IF NOT EXISTS archived_files_hash ON archived_files (content_hash)",
        "CREATE INDEX IF NOT EXISTS archived_readings_taken ON archived_readings (taken)",
        "CREATE INDEX IF NOT EXISTS archived_elements_value ON archived_elements (element, value)",
        "CREATE INDEX IF NOT EXISTS archived_elements_reading ON archived_elements (file_id, reading_no)",
    };
}

// The steps from each older schema version to the next; version 1 is the first.
struct Migration {
    int from;
    std::vector<std::string> statements;
};
const std::vector<Migration>& Migrations() {
    static const std::vector<Migration> kMigrations = {};
    return kMigrations;
}

}  // namespace

ArchiveTarget ResolveArchiveTarget(const std::string& dbOption, const std::string& dataDirectory) {
    std::string location = dbOption;
    if (location.empty()) {
        const char* environment = std::getenv(kArchiveEnvironment);
        if (environment != nullptr) location = environment;
    }
    ArchiveTarget target;
    if (location.empty()) {
        target.location = DataFilePath(dataDirectory, kArchiveFileName);
    } else {
        target.location = location;
        if (IsServerAddress(location)) target.engine = ArchiveEngine::Postgresql;
    }
    return target;
}

Archive::Archive(const ArchiveTarget& target) : target_(target) {
    if (target_.engine == ArchiveEngine::Sqlite) {
        openSqlite();
    } else {
        openPostgresql();
    }
    createOrMigrate();
}

Archive::~Archive() = default;

std::string Archive::name() const {
    if (target_.engine == ArchiveEngine::Sqlite) return target_.location;
    // postgresql://user:secret@host/db -> postgresql://user@host/db
    std::string shown = target_.location;
    const size_t scheme = shown.find("://");
    const size_t at = shown.find('@', scheme);
    const size_t colon = shown.find(':', scheme + 3);
    if (at != std::string::npos && colon != std::string::npos && colon < at) shown.erase(colon, at - colon);
    const size_t password = shown.find("password=");
    if (password != std::string::npos) {
        const size_t end = shown.find('&', password);
        shown.erase(password, end == std::string::npos ? std::string::npos : end - password);
    }
    return shown;
}

void Archive::openSqlite() {
    namespace fs = std::filesystem;
    const fs::path path(target_.location);
    std::error_code error;
    const bool exists = fs::exists(path, error);
    if (exists && !fs::is_regular_file(path, error)) {
        throw ArchiveError("the archive " + target_.location + " is not a regular file");
    }
    if (!exists && path.has_parent_path() && !EnsureDataDirectory(path.parent_path().string())) {
        throw ArchiveError("cannot make the folder of the archive " + target_.location);
    }
    std::string quoted;
    for (char c : target_.location) {
        if (c == '"') throw ArchiveError("the archive's path may not hold a double quote: " + target_.location);
        quoted += c;
    }
    try {
        session_ = std::make_unique<soci::session>(
            soci::sqlite3, "db=\"" + quoted + "\" timeout=" + std::to_string(target_.waitSeconds));
        // Reading the schema proves the file is an SQLite database before
        // anything is written to it.
        int tables = 0;
        *session_ << "SELECT count(*) FROM sqlite_master", soci::into(tables);
        // Records of one to four kilobytes pack into large pages with little
        // left over; the size only takes effect on a new, empty file.
        if (tables == 0) *session_ << "PRAGMA page_size=16384";
        std::string mode;
        *session_ << "PRAGMA journal_mode=WAL", soci::into(mode);
        *session_ << "PRAGMA synchronous=NORMAL";
    } catch (const std::exception& e) {
        session_.reset();
        throw ArchiveError("the archive " + target_.location +
                           " cannot be used (it is left as it is): " + e.what());
    }
}

void Archive::openPostgresql() {
    std::string address = target_.location;
    if (address.find("connect_timeout") == std::string::npos) {
        address += address.find('?') == std::string::npos ? "?" : "&";
        address += "connect_timeout=" + std::to_string(target_.waitSeconds < 2 ? 2 : target_.waitSeconds);
    }
    try {
        session_ = std::make_unique<soci::session>(soci::postgresql, address);
        *session_ << "SET client_min_messages TO WARNING";
        // A table another program holds locked is waited for as long as a
        // locked SQLite file, then the statement fails with a message.
        *session_ << "SET lock_timeout = " + std::to_string(target_.waitSeconds * 1000);
    } catch (const std::exception& e) {
        session_.reset();
        throw ArchiveError("cannot reach the archive " + name() + ": " + e.what());
    }
}

void Archive::createOrMigrate() {
    // An archive of this schema is used as it is, without a statement that
    // would wait on a table another program holds.
    try {
        int version = 0;
        *session_ << "SELECT max(version) FROM archive_schema", soci::into(version);
        if (version == kArchiveSchemaVersion) return;
    } catch (const std::exception&) {
        // No schema yet: it is made below.
    }
    // Two programs making the schema at once on a server may clash on the
    // catalogue; the second attempt then finds the tables made.
    for (int attempt = 0;; ++attempt) {
        try {
            soci::transaction transaction(*session_);
            for (const std::string& statement : SchemaStatements(bytesColumnType())) *session_ << statement;
            int rows = 0;
            *session_ << "SELECT count(*) FROM archive_schema", soci::into(rows);
            int version = kArchiveSchemaVersion;
            if (rows == 0) {
                *session_ << "INSERT INTO archive_schema (version) VALUES (:v)", soci::use(version);
            } else {
                *session_ << "SELECT max(version) FROM archive_schema", soci::into(version);
            }
            if (version > kArchiveSchemaVersion) {
                throw ArchiveError("the archive " + name() + " was made by a newer RAVIK (schema version " +
                                   std::to_string(version) + "); it is left as it is");
            }
            for (const Migration& migration : Migrations()) {
                if (migration.from != version) continue;
                for (const std::string& statement : migration.statements) *session_ << statement;
                version = migration.from + 1;
                *session_ << "UPDATE archive_schema SET version = :v", soci::use(version);
            }
            transaction.commit();
            return;
        } catch (const ArchiveError&) {
            throw;
        } catch (const std::exception& e) {
            if (attempt < 2 && archive_db::IsUniqueClash(e)) continue;
            archive_db::Fail(*this, "preparing", e);
        }
    }
}

const char* Archive::bytesColumnType() const {
    return target_.engine == ArchiveEngine::Sqlite ? "BLOB" : "BYTEA";
}

std::string Archive::storedBytes(const std::string& fetched) const {
    if (target_.engine == ArchiveEngine::Sqlite) return fetched;
    // bytea comes back in its hex output form: "\x" and two digits a byte.
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    if (fetched.size() < 2 || fetched[0] != '\\' || fetched[1] != 'x' || fetched.size() % 2 != 0) {
        throw ArchiveError("the archive " + name() + " returned record bytes in an unknown form");
    }
    std::string bytes;
    bytes.reserve(fetched.size() / 2 - 1);
    for (size_t i = 2; i < fetched.size(); i += 2) {
        const int high = digit(fetched[i]);
        const int low = digit(fetched[i + 1]);
        if (high < 0 || low < 0) throw ArchiveError("the archive " + name() + " returned broken record bytes");
        bytes += static_cast<char>(high * 16 + low);
    }
    return bytes;
}

namespace archive_db {

BytesParameter::BytesParameter(Archive& archive) : engine_(archive.engine()) {
    if (engine_ == ArchiveEngine::Sqlite) blob_ = std::make_unique<soci::blob>(archive.session());
}

void BytesParameter::set(const std::string& bytes) {
    if (engine_ == ArchiveEngine::Sqlite) {
        blob_->trim(0);
        blob_->write(0, bytes.data(), bytes.size());
        return;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    hex_.assign("\\x");
    hex_.reserve(2 + bytes.size() * 2);
    for (unsigned char c : bytes) {
        hex_ += kDigits[c >> 4];
        hex_ += kDigits[c & 15];
    }
}

void BytesParameter::bindTo(soci::statement& statement) {
    if (engine_ == ArchiveEngine::Sqlite) {
        statement.exchange(soci::use(*blob_));
    } else {
        statement.exchange(soci::use(hex_));
    }
}

std::string Parameters::next() { return ":p" + std::to_string(order_.size()); }

std::string Parameters::add(const std::string& value) {
    std::string name = next();
    strings_.push_back(value);
    order_.push_back({0, strings_.size() - 1});
    return name;
}
std::string Parameters::add(double value) {
    std::string name = next();
    doubles_.push_back(value);
    order_.push_back({1, doubles_.size() - 1});
    return name;
}
std::string Parameters::add(long long value) {
    std::string name = next();
    integers_.push_back(value);
    order_.push_back({2, integers_.size() - 1});
    return name;
}

void Parameters::bindTo(soci::statement& statement) {
    for (const Slot& slot : order_) {
        if (slot.kind == 0) statement.exchange(soci::use(strings_[slot.index]));
        if (slot.kind == 1) statement.exchange(soci::use(doubles_[slot.index]));
        if (slot.kind == 2) statement.exchange(soci::use(integers_[slot.index]));
    }
}

void Prepare(soci::statement& statement, const std::string& text) {
    statement.alloc();
    statement.prepare(text);
    statement.define_and_bind();
}

void Fail(Archive& archive, const std::string& doing, const std::exception& error) {
    std::string text = error.what();
    // The statement and its values (record bytes among them) are no help to a user.
    const size_t statement = text.find(" while executing");
    if (statement != std::string::npos) text.erase(statement);
    const size_t preparing = text.find(" while preparing");
    if (preparing != std::string::npos) text.erase(preparing);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (text.find("database is locked") != std::string::npos) {
        text = "it stayed locked by another program for " + std::to_string(archive.target().waitSeconds) +
               " seconds (" + text + ")";
    }
    throw ArchiveError("the archive " + archive.name() + " failed while " + doing + ": " + text);
}

bool IsUniqueClash(const std::exception& error) {
    const std::string_view text = error.what();
    return text.find("duplicate key") != std::string_view::npos ||
           text.find("UNIQUE constraint") != std::string_view::npos ||
           text.find("unique constraint") != std::string_view::npos;
}

std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace archive_db

}  // namespace ravik
