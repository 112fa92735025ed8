// The design-system page ("/dev/ui"), reachable without signing in. The kit fills it with every component.
export function DesignPage() {
  return (
    <main className="empty-screen">
      <h1 className="text-title">Design system</h1>
    </main>
  );
}
