// One titled block of the design page: titled by a text, or by the kit component's name set in code type.
import { useId, type ReactNode } from 'react';

type Heading = { title: ReactNode; component?: never } | { component: string; title?: never };

export function DemoSection({ title, component, children }: Heading & { children: ReactNode }) {
  const id = useId();
  return (
    <section className="design-section" aria-labelledby={id}>
      <h2 id={id} className="design-section__title">
        {component ? <code>{component}</code> : title}
      </h2>
      <div className="design-section__body">{children}</div>
    </section>
  );
}

/** A row of samples that wraps on narrow screens. */
export function SampleRow({ children }: { children: ReactNode }) {
  return <div className="design-row">{children}</div>;
}
