// The one module the boot code names for the console. Everything else of the console, its styles and the kit
// pieces it shares with other features are fetched from here, so the boot code carries a single file name for
// the whole console instead of the list of every file it needs.
export const loadConsole = () => import('./frame/admin_frame');
