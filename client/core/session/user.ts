// The signed-in user's record as the server answers it; the client reads these fields and keeps the rest.

export interface UserRole {
  id: string;
  name: string;
  is_admin: boolean;
}

export interface User {
  username: string;
  display_name: string;
  role: UserRole;
  must_change_password?: boolean;
  session?: { idle_minutes?: number };
  [field: string]: unknown;
}

export function isAdmin(user: User | null | undefined): boolean {
  return user?.role?.is_admin === true;
}
