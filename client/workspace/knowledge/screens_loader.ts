// A step between the route table and the screens: the list of chunks the screens need lives here instead of in
// the boot code, which has no byte to spare.
export const loadScreens = () => import('./screens');
