// The routes of one folder tree over a collection of the knowledge store, registered once per place
// that shows such a tree (knowledge bases, projects). Each mount brings its own addresses, its own
// check of who may do what, and the words its records use on the wire; the store calls, the upload
// and the answers are the same for all of them.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "routes/knowledge_services.hpp"

namespace veyrak::standin {

// What a request does to the collection, from least to most.
enum class TreeRight {
    read,        // list folders and items, download an item
    contribute,  // upload items and create folders
    manage,      // rename, move and delete folders and items
};

struct TreeWords {
    std::string items;           // the path segment of the items: "documents", "files"
    std::string item_ids;        // the move request's list of item ids
    std::string count;           // a folder's direct count; its total adds "total_" in front
    std::string deleted_items;   // the cascade delete's count of removed items
    std::string moved_items;     // the move and reparent answers' count of moved items
    std::string item_not_found;  // the detail of a 404 for an item
    // Without a folder_id the item list holds every item of the collection, else the top level's.
    bool unfiltered_list_is_everything = false;
};

struct TreeMount {
    std::string read_prefix;    // a pattern whose one capture group is the collection id
    std::string change_prefix;  // the same for changes and uploads
    Access read_access = Access::member;
    Access change_access = Access::member;
    TreeWords words;
    // Whether the caller may do `right` with the collection the address names; when not, it has
    // answered 404 or 403 with a detail. Called before the body is read.
    std::function<bool(Exchange& exchange, const std::string& collection_id, TreeRight right)>
        allow;
};

void register_tree_routes(Router& router, KnowledgeServices& services,
                          std::shared_ptr<const TreeMount> mount);

nlohmann::json tree_folder_json(const KbFolderRecord& folder, const TreeWords& words);
nlohmann::json tree_item_json(const KbDocumentRecord& item);
// Answers 404 for a missing folder or item, 409 for a name clash and 422 for a move into its own
// subtree.
void reply_refusal(httplib::Response& response, const KnowledgeRefusal& refusal);
// Removes stored files once the transaction that forgot them has committed.
void remove_stored(const AttachmentFiles& files, const std::vector<std::string>& stored_names);
// An upload of one batch into the collection the address names, once `allow` has agreed.
void upload_tree_batch(Exchange& exchange, const httplib::ContentReader& reader,
                       KnowledgeServices& services, const TreeMount& mount);

}  // namespace veyrak::standin
