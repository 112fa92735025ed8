// Both knowledge screens in one chunk, reached through the loader below.
export { CollectionPage } from './collection_page';
export { KnowledgePage } from './knowledge_page';
