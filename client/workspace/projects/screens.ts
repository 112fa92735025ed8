// Both project screens in one chunk, reached through the loader.
export { ProjectPage } from './project_page';
export { ProjectsPage } from './projects_page';
