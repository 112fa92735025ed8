// A step between the route table and the screens, so that the boot code holds no list of the screens' chunks.
export const loadScreens = () => import('./screens');
