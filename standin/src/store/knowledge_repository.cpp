// Prepared statements over the knowledge tables. Folder trees are small, so subtrees are worked out
// from the base's whole folder list rather than with recursive queries.
#include "store/knowledge_repository.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "crypto/secrets.hpp"
#include "store/roles_repository.hpp"

namespace veyrak::standin {

namespace {

using Kind = KnowledgeRefusal::Kind;

// read_document reads these columns by position, so the two must change together. The trailing
// space lets a WHERE clause be appended directly.
constexpr const char* kDocumentColumns =
    "SELECT id, kb_id, folder_id, filename, mime, size_bytes, stored_name, status, error, "
    "skip_reason FROM kb_documents ";
// Spliced into SQL as literal text. kBaseColumns repeats the same three statuses in its own text,
// so a new in-progress status needs both.
constexpr const char* kInProgress = "('queued', 'parsing', 'embedding')";

// Columns 2, 8 and 9 may be NULL and become nullopt; the rest are read as text or integer in
// kDocumentColumns order.
KbDocumentRecord read_document(const Statement& row) {
    return {row.text(0),          row.text(1),         row.optional_text(2), row.text(3),
            row.text(4),          row.integer(5),      row.text(6),          row.text(7),
            row.optional_text(8), row.optional_text(9)};
}

// A nullopt folder binds SQL NULL, which stands for the base's top level. The statement is
// returned so callers can keep chaining binds.
Statement& bind_folder(Statement& statement, int index, const FolderId& folder) {
    return folder ? statement.bind(index, *folder) : statement.bind(index, std::nullopt);
}

// One row of kb_folders; a nullopt parent_id puts the folder at the base's top level.
struct FolderLink {
    std::string id;
    FolderId parent_id;
    std::string name;
};

// Every tree rule below works on this in-memory list of one base's folders. Inside
// database_.immediate it is read within the caller's transaction. There is no ORDER BY, so callers
// must not rely on the row order.
std::vector<FolderLink> folder_links(Connection& db, const std::string& kb_id) {
    auto statement = db.prepare("SELECT id, parent_id, name FROM kb_folders WHERE kb_id = ?");
    statement.bind(1, kb_id);
    std::vector<FolderLink> links;
    while (statement.step()) {
        links.push_back({statement.text(0), statement.optional_text(1), statement.text(2)});
    }
    return links;
}

// The folder and every folder below it.
std::set<std::string> subtree(const std::vector<FolderLink>& links, const std::string& root) {
    // Passes repeat until one adds nothing, so a child listed before its parent is still found.
    // With links [C under B, B under A] and root A: pass one adds only B, pass two adds C, pass
    // three adds nothing and stops, giving {A, B, C}. The root is in the result even when it is
    // not in links.
    std::set<std::string> found{root};
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& link : links) {
            // insert(...).second is true only for a new id, so a parent cycle cannot keep `grew`
            // set forever.
            if (link.parent_id && found.count(*link.parent_id) && found.insert(link.id).second) {
                grew = true;
            }
        }
    }
    return found;
}

// Linear search. The pointer points into `links` and stays valid only while that vector is not
// reassigned or grown.
const FolderLink* find_link(const std::vector<FolderLink>& links, const std::string& id) {
    const auto found = std::find_if(links.begin(), links.end(),
                                    [&](const FolderLink& link) { return link.id == id; });
    return found == links.end() ? nullptr : &*found;
}

// An id of another base is absent from this base's list, so it is refused as not_found just like a
// missing one.
const FolderLink& require_folder(const std::vector<FolderLink>& links, const std::string& id) {
    const auto* link = find_link(links, id);
    if (!link) throw KnowledgeRefusal(Kind::not_found, "Folder not found");
    return *link;
}

// A nullopt target is the top level and is always accepted. A named target must be a folder of
// this base.
void require_target(const std::vector<FolderLink>& links, const FolderId& target) {
    if (target) require_folder(links, *target);
}

// Names are compared as SQLite's NOCASE does, so the check and the lookups agree.
std::string folded(const std::string& name) {
    // Only ASCII letters are lowered, so "Docs" and "DOCS" both fold to "docs". Multibyte letters
    // that differ only in case stay distinct.
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    return lower;
}

// Two nullopt parents compare equal, so top-level folders are siblings of each other. Passing a
// folder's own id as except_id keeps it from clashing with itself when it is renamed or moved.
const FolderLink* sibling_named(const std::vector<FolderLink>& links, const FolderId& parent,
                                const std::string& name, const std::string& except_id = "") {
    const auto wanted = folded(name);
    for (const auto& link : links) {
        if (link.parent_id == parent && link.id != except_id && folded(link.name) == wanted) {
            return &link;
        }
    }
    return nullptr;
}

// Throws name_taken when sibling_named finds a clash; the message quotes the requested name as
// given, not folded.
void refuse_taken(const std::vector<FolderLink>& links, const FolderId& parent,
                  const std::string& name, const std::string& except_id = "") {
    if (sibling_named(links, parent, name, except_id)) {
        throw KnowledgeRefusal(Kind::name_taken,
                               "A folder named \"" + name + "\" already exists here");
    }
}

// The step result is not checked, so this is meant for COUNT(*) queries, which always produce one
// row to read.
std::int64_t count(Connection& db, const std::string& sql, const std::string& value) {
    auto statement = db.prepare(sql);
    statement.bind(1, value);
    statement.step();
    return statement.integer(0);
}

// Callers remove a document's passages before or together with its row, so no passage is left
// pointing at a deleted document.
void delete_passages(Connection& db, const std::string& document_id) {
    db.prepare("DELETE FROM kb_chunks WHERE document_id = ?").bind(1, document_id).run();
}

// Rows follow kBaseColumns. Column 5 is the number of in-progress documents, and any value above
// zero sets the indexing flag.
std::vector<KnowledgeBaseRecord> read_bases(Statement& statement) {
    std::vector<KnowledgeBaseRecord> bases;
    while (statement.step()) {
        bases.push_back({statement.text(0), statement.text(1), statement.text(2),
                         statement.integer(3), statement.integer(4), statement.integer(5) > 0});
    }
    return bases;
}

// The document count leaves out skipped files, while the chunk count covers every passage stored
// for the base. The trailing space takes a WHERE clause.
constexpr const char* kBaseColumns =
    "SELECT b.id, b.name, b.description, "
    "(SELECT COUNT(*) FROM kb_documents d WHERE d.kb_id = b.id AND d.status != 'skipped'), "
    "(SELECT COUNT(*) FROM kb_chunks c WHERE c.kb_id = b.id), "
    "(SELECT COUNT(*) FROM kb_documents d WHERE d.kb_id = b.id AND d.status IN "
    "('queued', 'parsing', 'embedding')) FROM knowledge_bases b ";

// Each word of the query as one quoted term: letters and digits of any script (every byte from 0x80
// up counts as a letter), everything else separates words. Quotes, brackets, stars and operators
// such as NEAR therefore never reach the search syntax.
std::string match_expression(const std::string& query) {
    // For the query foo-bar "baz", '-' closes "foo", the space closes "bar", and the quote before
    // baz closes nothing because the term is empty. The final quote closes "baz". The result is
    // "foo" OR "bar" OR "baz". A query of separators only gives an empty expression, which search
    // answers with no hits.
    std::vector<std::string> terms;
    std::string term;
    // Wraps the current word in double quotes and starts a new one; separators in a row leave the
    // word empty, which adds nothing.
    const auto close = [&] {
        if (!term.empty()) terms.push_back("\"" + term + "\"");
        term.clear();
    };
    for (const char c : query) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || std::isalnum(byte)) {
            term += c;
        } else {
            close();
        }
    }
    close();
    std::string expression;
    for (const auto& quoted : terms) {
        // Terms are joined with OR, so a passage containing any one of the words matches.
        if (!expression.empty()) expression += " OR ";
        expression += quoted;
    }
    return expression;
}

}  // namespace

// Only id, name and description are set on the returned record; its counts keep their zero
// defaults, which match a new, empty base. owner_kind is not written here, so it takes the table's
// default.
KnowledgeBaseRecord KnowledgeRepository::create_base(const std::string& name,
                                                     const std::string& description,
                                                     Milliseconds now) {
    // The id is generated here and not taken from the caller.
    KnowledgeBaseRecord record{random_id(), name, description};
    database_.connection()
        .prepare(
            "INSERT INTO knowledge_bases (id, name, description, created_ms) VALUES (?, ?, ?, ?)")
        .bind(1, record.id)
        .bind(2, name)
        .bind(3, description)
        .bind(4, now)
        .run();
    return record;
}

// Uses the same table as bases, with an explicit owner_kind and an empty description. The list,
// find_base and may_read queries all filter on owner_kind = 'library', so such a collection
// appears there only if given that kind.
std::string KnowledgeRepository::create_owned_collection(const std::string& owner_kind,
                                                         const std::string& name,
                                                         Milliseconds now) {
    const auto id = random_id();
    database_.connection()
        .prepare(
            "INSERT INTO knowledge_bases (id, name, description, created_ms, owner_kind) VALUES "
            "(?, ?, '', ?, ?)")
        .bind(1, id)
        .bind(2, name)
        .bind(3, now)
        .bind(4, owner_kind)
        .run();
    return id;
}

// Rows with an empty stored_name (refused files) have no file and are skipped. Nothing is deleted
// here.
std::vector<std::string> KnowledgeRepository::stored_names(const std::string& kb_id) {
    auto statement = database_.connection().prepare(
        "SELECT stored_name FROM kb_documents WHERE kb_id = ? AND stored_name != ''");
    statement.bind(1, kb_id);
    std::vector<std::string> names;
    while (statement.step()) names.push_back(statement.text(0));
    return names;
}

// Replaces the whole list in one immediate block: every reader row of the base is deleted, then
// each id is inserted. An empty user_ids leaves the base with no readers. INSERT OR IGNORE skips a
// row that breaks a table constraint instead of failing the whole replacement.
void KnowledgeRepository::set_readers(const std::string& kb_id,
                                      const std::vector<std::string>& user_ids) {
    database_.immediate([&](Connection& db) {
        db.prepare("DELETE FROM knowledge_base_readers WHERE kb_id = ?").bind(1, kb_id).run();
        for (const auto& user_id : user_ids) {
            db.prepare(
                  "INSERT OR IGNORE INTO knowledge_base_readers (kb_id, user_id) VALUES (?, ?)")
                .bind(1, kb_id)
                .bind(2, user_id)
                .run();
        }
    });
}

// Reads the grants and the direct reader rows first. It then loads every library base with its
// counts and drops those that neither covers. The filtering is done in memory, so each call reads
// all library bases.
std::vector<KnowledgeBaseRecord> KnowledgeRepository::readable_bases(const std::string& user_id) {
    auto& db = database_.connection();
    const auto grants = RolesRepository(database_).grants_for_user(user_id);
    std::set<std::string> shared;
    auto readers = db.prepare("SELECT kb_id FROM knowledge_base_readers WHERE user_id = ?");
    readers.bind(1, user_id);
    while (readers.step()) shared.insert(readers.text(0));
    auto statement = db.prepare(std::string(kBaseColumns) +
                                "WHERE b.owner_kind = 'library' ORDER BY b.created_ms, b.rowid");
    auto bases = read_bases(statement);
    std::erase_if(bases, [&](const KnowledgeBaseRecord& base) {
        return !grants.kb(base.id) && !shared.contains(base.id);
    });
    return bases;
}

// Shares kBaseColumns with readable_bases, so counts and the indexing flag arrive filled. An id
// whose owner_kind is not 'library' is reported absent.
std::optional<KnowledgeBaseRecord> KnowledgeRepository::find_base(const std::string& kb_id) {
    auto statement = database_.connection().prepare(std::string(kBaseColumns) +
                                                    "WHERE b.id = ? AND b.owner_kind = 'library'");
    statement.bind(1, kb_id);
    auto bases = read_bases(statement);
    if (bases.empty()) return std::nullopt;
    return bases.front();
}

bool KnowledgeRepository::may_read(const std::string& kb_id, const std::string& user_id) {
    auto& db = database_.connection();
    // A grant may name a base that was deleted since, and a project's collection is no base;
    // neither reads anything.
    if (count(db, "SELECT COUNT(*) FROM knowledge_bases WHERE id = ? AND owner_kind = 'library'",
              kb_id) == 0) {
        return false;
    }
    // A role grant suffices on its own; only without one is the reader table consulted.
    if (RolesRepository(database_).grants_for_user(user_id).kb(kb_id)) return true;
    auto statement =
        db.prepare("SELECT COUNT(*) FROM knowledge_base_readers WHERE kb_id = ? AND user_id = ?");
    statement.bind(1, kb_id).bind(2, user_id);
    statement.step();
    return statement.integer(0) > 0;
}

// One grouped query gives the documents directly in each folder. Each folder's subtree is then
// summed in memory. Example: A directly holds 2 documents and its child B holds 3, so A gets 2
// direct and 5 total, and B gets 3 and 3.
std::vector<KbFolderRecord> KnowledgeRepository::folders(const std::string& kb_id) {
    auto& db = database_.connection();
    const auto links = folder_links(db, kb_id);
    std::map<std::string, std::int64_t> direct;
    auto statement = db.prepare(
        "SELECT folder_id, COUNT(*) FROM kb_documents WHERE kb_id = ? AND folder_id IS NOT NULL "
        "GROUP BY folder_id");
    statement.bind(1, kb_id);
    while (statement.step()) direct[statement.text(0)] = statement.integer(1);
    std::vector<KbFolderRecord> records;
    for (const auto& link : links) {
        std::int64_t total = 0;
        // map::operator[] yields 0 for a folder with no documents, inserting that zero as it goes.
        for (const auto& id : subtree(links, link.id)) total += direct[id];
        records.push_back({link.id, link.parent_id, link.name, direct[link.id], total});
    }
    return records;
}

// The parent check, the name check and the insert run within one immediate block, so the checks
// see the same folder list the insert changes.
KbFolderRecord KnowledgeRepository::create_folder(const std::string& kb_id,
                                                  const FolderId& parent_id,
                                                  const std::string& name, Milliseconds now) {
    return database_.immediate([&](Connection& db) {
        const auto links = folder_links(db, kb_id);
        require_target(links, parent_id);
        refuse_taken(links, parent_id, name);
        // The counts stay zero, correct for a new folder.
        KbFolderRecord record{random_id(), parent_id, name};
        auto statement = db.prepare(
            "INSERT INTO kb_folders (id, kb_id, parent_id, name, created_ms) VALUES (?, ?, ?, ?, "
            "?)");
        statement.bind(1, record.id).bind(2, kb_id);
        bind_folder(statement, 3, parent_id).bind(4, name).bind(5, now).run();
        return record;
    });
}

// The folder itself is excluded from the clash check, so renaming to its current name or a case
// change of it passes.
void KnowledgeRepository::rename_folder(const std::string& kb_id, const std::string& folder_id,
                                        const std::string& name) {
    database_.immediate([&](Connection& db) {
        const auto links = folder_links(db, kb_id);
        const auto& folder = require_folder(links, folder_id);
        refuse_taken(links, folder.parent_id, name, folder_id);
        db.prepare("UPDATE kb_folders SET name = ? WHERE id = ?")
            .bind(1, name)
            .bind(2, folder_id)
            .run();
    });
}

FolderDeleteCounts KnowledgeRepository::delete_folder_with_contents(const std::string& kb_id,
                                                                    const std::string& folder_id) {
    // Documents and their passages go first, then folders from the leaves up, all in one immediate
    // block. The caller gets the stored names to remove only after the block returns.
    return database_.immediate([&](Connection& db) {
        const auto links = folder_links(db, kb_id);
        require_folder(links, folder_id);
        // The subtree includes folder_id itself, so its own documents and row are removed too.
        const auto doomed = subtree(links, folder_id);
        FolderDeleteCounts counts;
        for (const auto& id : doomed) {
            // Documents are selected by folder id alone. Every id in `doomed` comes from this
            // base's folder list, so only this base's documents match.
            auto documents =
                db.prepare("SELECT id, stored_name FROM kb_documents WHERE folder_id = ?");
            documents.bind(1, id);
            while (documents.step()) {
                delete_passages(db, documents.text(0));
                // Refused files have an empty stored_name and no file to remove, but they still
                // count as deleted documents.
                if (!documents.text(1).empty()) counts.stored_names.push_back(documents.text(1));
                ++counts.documents;
            }
            db.prepare("DELETE FROM kb_documents WHERE folder_id = ?").bind(1, id).run();
        }
        // Children first, so no row ever points at a removed parent.
        for (auto remaining = doomed; !remaining.empty();) {
            // Each pass deletes every folder with no child left in `remaining`. For A over B over
            // C, C goes first; B can follow in the same pass once C is erased, and A after it.
            for (auto it = remaining.begin(); it != remaining.end();) {
                const bool has_child =
                    std::any_of(links.begin(), links.end(), [&](const FolderLink& link) {
                        return link.parent_id == *it && remaining.count(link.id);
                    });
                if (has_child) {
                    ++it;
                    continue;
                }
                db.prepare("DELETE FROM kb_folders WHERE id = ?").bind(1, *it).run();
                ++counts.folders;
                // erase returns the next iterator, so the inner loop stays valid after a removal.
                it = remaining.erase(it);
            }
        }
        return counts;
    });
}

FolderDeleteCounts KnowledgeRepository::delete_folder_keeping_contents(
    const std::string& kb_id, const std::string& folder_id) {
    // Each direct child is lifted to the deleted folder's parent after a name check there. Direct
    // documents then move the same way, and the emptied folder is removed last. A refusal throws
    // before commit, so nothing is changed.
    return database_.immediate([&](Connection& db) {
        const auto links = folder_links(db, kb_id);
        const auto& folder = require_folder(links, folder_id);
        FolderDeleteCounts counts;
        for (const auto& link : links) {
            // A std::optional compares unequal to a string when empty, so top-level folders are
            // skipped here.
            if (link.parent_id != folder_id) continue;
            refuse_taken(links, folder.parent_id, link.name, link.id);
            auto statement = db.prepare("UPDATE kb_folders SET parent_id = ? WHERE id = ?");
            bind_folder(statement, 1, folder.parent_id).bind(2, link.id).run();
            ++counts.folders;
        }
        auto documents = db.prepare("UPDATE kb_documents SET folder_id = ? WHERE folder_id = ?");
        bind_folder(documents, 1, folder.parent_id).bind(2, folder_id).run();
        // Read right after the document UPDATE, so it counts exactly the documents that were
        // moved.
        counts.documents = db.changes();
        db.prepare("DELETE FROM kb_folders WHERE id = ?").bind(1, folder_id).run();
        return counts;
    });
}

void KnowledgeRepository::move(const std::string& kb_id, const std::vector<std::string>& folder_ids,
                               const std::vector<std::string>& document_ids,
                               const FolderId& target) {
    // Folders move one by one and documents after them. Any refusal throws out of the immediate
    // block, so either every id moves or none does.
    database_.immediate([&](Connection& db) {
        auto links = folder_links(db, kb_id);
        require_target(links, target);
        for (const auto& id : folder_ids) {
            const auto& folder = require_folder(links, id);
            // The subtree includes the folder itself, so moving A into A, or into its grandchild
            // C, is refused.
            if (target && subtree(links, id).count(*target)) {
                throw KnowledgeRefusal(Kind::into_own_subtree,
                                       "A folder cannot move into itself or one of its subfolders");
            }
            // The folder is excluded from the name check, so moving it to its current parent
            // passes.
            refuse_taken(links, target, folder.name, id);
            auto statement = db.prepare("UPDATE kb_folders SET parent_id = ? WHERE id = ?");
            bind_folder(statement, 1, target).bind(2, id).run();
            // Later folders of the same request see this one in its new place.
            links = folder_links(db, kb_id);
        }
        for (const auto& id : document_ids) {
            auto statement =
                db.prepare("UPDATE kb_documents SET folder_id = ? WHERE id = ? AND kb_id = ?");
            // kb_id in the WHERE keeps a document of another base from moving, and changes() is 0
            // then as for a missing id.
            bind_folder(statement, 1, target).bind(2, id).bind(3, kb_id).run();
            if (db.changes() == 0) throw KnowledgeRefusal(Kind::not_found, "Document not found");
        }
    });
}

FolderId KnowledgeRepository::ensure_path(const std::string& kb_id, const FolderId& root,
                                          const std::vector<std::string>& names, Milliseconds now) {
    // Walks `names` one level at a time, reusing a sibling whose folded name matches or inserting
    // a new folder. New folders join the in-memory list, so later names in the same call find
    // them. From the top level with {"Docs", "Reports"} and an existing "docs", it reuses docs,
    // creates Reports inside it and returns Reports' id. An empty `names` returns `root`.
    return database_.immediate([&](Connection& db) {
        auto links = folder_links(db, kb_id);
        require_target(links, root);
        FolderId current = root;
        for (const auto& name : names) {
            if (const auto* existing = sibling_named(links, current, name)) {
                current = existing->id;
                continue;
            }
            const auto id = random_id();
            auto statement = db.prepare(
                "INSERT INTO kb_folders (id, kb_id, parent_id, name, created_ms) VALUES (?, ?, ?, "
                "?, ?)");
            statement.bind(1, id).bind(2, kb_id);
            bind_folder(statement, 3, current).bind(4, name).bind(5, now).run();
            links.push_back({id, current, name});
            current = id;
        }
        return current;
    });
}

// Reads the base's whole folder list; an id of another base counts as absent.
bool KnowledgeRepository::folder_exists(const std::string& kb_id, const std::string& folder_id) {
    return find_link(folder_links(database_.connection(), kb_id), folder_id) != nullptr;
}

std::vector<KbDocumentRecord> KnowledgeRepository::documents(const std::string& kb_id) {
    auto statement = database_.connection().prepare(std::string(kDocumentColumns) +
                                                    "WHERE kb_id = ? ORDER BY seq");
    statement.bind(1, kb_id);
    std::vector<KbDocumentRecord> records;
    while (statement.step()) records.push_back(read_document(statement));
    return records;
}

std::vector<KbDocumentRecord> KnowledgeRepository::documents_in(const std::string& kb_id,
                                                                const FolderId& folder) {
    auto statement = database_.connection().prepare(
        std::string(kDocumentColumns) + "WHERE kb_id = ? AND folder_id IS ? ORDER BY seq");
    statement.bind(1, kb_id);
    bind_folder(statement, 2, folder);
    std::vector<KbDocumentRecord> records;
    while (statement.step()) records.push_back(read_document(statement));
    return records;
}

std::optional<KbDocumentRecord> KnowledgeRepository::find_document(const std::string& kb_id,
                                                                   const std::string& id) {
    auto statement = database_.connection().prepare(std::string(kDocumentColumns) +
                                                    "WHERE kb_id = ? AND id = ?");
    statement.bind(1, kb_id).bind(2, id);
    if (!statement.step()) return std::nullopt;
    return read_document(statement);
}

std::optional<KbDocumentRecord> KnowledgeRepository::find_document(const std::string& id) {
    // Not scoped to a base, so a document of any collection, project files included, is found.
    auto statement = database_.connection().prepare(std::string(kDocumentColumns) + "WHERE id = ?");
    statement.bind(1, id);
    if (!statement.step()) return std::nullopt;
    return read_document(statement);
}

// seq is one above the highest in the whole table, giving the global order that next_in_progress
// follows. The record is stored as given and returned with only its id replaced.
KbDocumentRecord KnowledgeRepository::add_document(KbDocumentRecord record, Milliseconds now) {
    record.id = random_id();
    auto statement = database_.connection().prepare(
        "INSERT INTO kb_documents (id, kb_id, folder_id, filename, mime, size_bytes, stored_name, "
        "status, error, skip_reason, seq, created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "(SELECT COALESCE(MAX(seq), 0) + 1 FROM kb_documents), ?)");
    statement.bind(1, record.id).bind(2, record.kb_id);
    bind_folder(statement, 3, record.folder_id)
        .bind(4, record.filename)
        .bind(5, record.mime)
        .bind(6, record.size_bytes)
        .bind(7, record.stored_name)
        .bind(8, record.status)
        .bind(9, record.error)
        .bind(10, record.skip_reason)
        .bind(11, now)
        .run();
    return record;
}

std::optional<std::string> KnowledgeRepository::delete_document(const std::string& kb_id,
                                                                const std::string& id) {
    // Reads the stored name, then removes the passages and the row in one immediate block. A
    // document of another base yields nullopt and nothing is removed. The name returned is empty
    // for a refused file.
    return database_.immediate([&](Connection& db) -> std::optional<std::string> {
        auto statement =
            db.prepare("SELECT stored_name FROM kb_documents WHERE kb_id = ? AND id = ?");
        statement.bind(1, kb_id).bind(2, id);
        if (!statement.step()) return std::nullopt;
        auto stored_name = statement.text(0);
        delete_passages(db, id);
        db.prepare("DELETE FROM kb_documents WHERE id = ?").bind(1, id).run();
        return stored_name;
    });
}

// Oldest by seq across every collection. It returns the same document until its status leaves the
// in-progress list.
std::optional<KbDocumentRecord> KnowledgeRepository::next_in_progress() {
    auto statement = database_.connection().prepare(
        std::string(kDocumentColumns) + "WHERE status IN " + kInProgress + " ORDER BY seq LIMIT 1");
    if (!statement.step()) return std::nullopt;
    return read_document(statement);
}

void KnowledgeRepository::set_status(const std::string& id, const std::string& status,
                                     const std::optional<std::string>& error) {
    // Matched by id alone; a removed document matches no row, so nothing changes.
    database_.connection()
        .prepare("UPDATE kb_documents SET status = ?, error = ? WHERE id = ?")
        .bind(1, status)
        .bind(2, error)
        .bind(3, id)
        .run();
}

void KnowledgeRepository::finish(const std::string& id, const std::vector<KbPassage>& passages) {
    // The base is looked up first because each passage row carries kb_id, which search filters on.
    // Old passages are deleted before the inserts, so processing a document again does not double
    // its passages.
    database_.immediate([&](Connection& db) {
        auto statement = db.prepare("SELECT kb_id FROM kb_documents WHERE id = ?");
        statement.bind(1, id);
        if (!statement.step()) return;
        const auto kb_id = statement.text(0);
        delete_passages(db, id);
        for (const auto& passage : passages) {
            auto insert = db.prepare(
                "INSERT INTO kb_chunks (text, kb_id, document_id, page) VALUES (?, ?, ?, ?)");
            insert.bind(1, passage.text).bind(2, kb_id).bind(3, id);
            if (passage.page) {
                insert.bind(4, *passage.page);
            } else {
                insert.bind(4, std::nullopt);
            }
            insert.run();
        }
        db.prepare("UPDATE kb_documents SET status = 'ready', error = NULL WHERE id = ?")
            .bind(1, id)
            .run();
    });
}

std::vector<KbHit> KnowledgeRepository::search(const std::string& kb_id, const std::string& query,
                                               int top_k) {
    // An expression with no terms returns before any query runs.
    const auto expression = match_expression(query);
    if (expression.empty()) return {};
    auto& db = database_.connection();
    auto statement = db.prepare(
        "SELECT c.document_id, d.filename, d.folder_id, c.page, bm25(kb_chunks), c.text "
        "FROM kb_chunks c JOIN kb_documents d ON d.id = c.document_id "
        "WHERE kb_chunks MATCH ? AND c.kb_id = ? ORDER BY bm25(kb_chunks) LIMIT ?");
    statement.bind(1, expression).bind(2, kb_id).bind(3, std::int64_t{top_k});
    std::vector<KbHit> hits;
    while (statement.step()) {
        // bm25 is negative, more so for a better match; s / (1 + s) keeps the order within 0..1.
        const double strength = std::max(0.0, -std::stod(statement.text(4)));
        KbHit hit{statement.text(0), statement.text(1),           "",
                  std::nullopt,      strength / (1.0 + strength), statement.text(5)};
        if (!statement.is_null(3)) hit.page = statement.integer(3);
        // Reloads the base's folder list for every hit.
        hit.path = folder_path(kb_id, statement.optional_text(2));
        hits.push_back(std::move(hit));
    }
    return hits;
}

std::vector<KbHit> KnowledgeRepository::search_readable(const std::string& user_id,
                                                        const std::string& query, int top_k) {
    std::vector<KbHit> hits;
    // Each readable base contributes up to top_k hits. Scores from different bases are compared
    // directly when merging.
    for (const auto& base : readable_bases(user_id)) {
        auto found = search(base.id, query, top_k);
        hits.insert(hits.end(), std::make_move_iterator(found.begin()),
                    std::make_move_iterator(found.end()));
    }
    // Stable, so equal scores keep the order of the bases and of each base's ranking.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const KbHit& a, const KbHit& b) { return a.score > b.score; });
    // With top_k 5 over three bases, up to 15 hits are sorted and the best 5 kept.
    if (hits.size() > static_cast<size_t>(std::max(top_k, 0)))
        hits.resize(static_cast<size_t>(top_k));
    return hits;
}

std::string KnowledgeRepository::folder_path(const std::string& kb_id, const FolderId& folder_id) {
    // Walks parent links upward collecting names, then joins them from the top: Reports inside
    // Docs gives "Docs/Reports". A nullopt folder or an id not in the base gives an empty path. A
    // chain that reaches a missing parent keeps the part found below it.
    const auto links = folder_links(database_.connection(), kb_id);
    std::vector<std::string> names;
    FolderId current = folder_id;
    // Bounded by the folder count, so a damaged parent chain cannot loop forever.
    for (size_t step = 0; current && step <= links.size(); ++step) {
        const auto* link = find_link(links, *current);
        if (!link) break;
        names.push_back(link->name);
        current = link->parent_id;
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += "/";
        path += *it;
    }
    return path;
}

std::vector<std::string> KnowledgeRepository::delete_all() {
    // Collects the stored names before the rows go. Every collection is removed, whatever its
    // owner_kind. Clearing parent_id before deleting folders means no folder row is removed while
    // another still points at it.
    return database_.immediate([&](Connection& db) {
        std::vector<std::string> stored;
        auto statement = db.prepare("SELECT stored_name FROM kb_documents WHERE stored_name != ''");
        while (statement.step()) stored.push_back(statement.text(0));
        db.execute(
            "DELETE FROM kb_chunks; DELETE FROM kb_documents; UPDATE kb_folders SET parent_id = "
            "NULL; DELETE FROM kb_folders; DELETE FROM knowledge_bases;");
        return stored;
    });
}

}  // namespace veyrak::standin
