// The pathless root of the route table: the routed screens and, beside them, the always-mounted layer.
import { Outlet } from 'react-router';
import { AlwaysMounted } from './always_mounted';

export function RootLayout() {
  return (
    <>
      <Outlet />
      <AlwaysMounted />
    </>
  );
}
