// The layout of the connect, sign-in and password change screens: a centred column with the animated brand mark
// (left out where the screen asks), the product word mark, a bordered card with the screen's title, description
// and content, and an optional footer under the card.
import { useId, type ReactNode } from 'react';
import { productName } from '../../core/build_params';
import { BrandMark } from '../../core/kit';
import './auth_card.css';

export interface AuthCardProps {
  title: ReactNode;
  description?: ReactNode;
  /** False on the connect screen. */
  brandMark?: boolean;
  footer?: ReactNode;
  children?: ReactNode;
}

export function AuthCard({ title, description, brandMark = true, footer, children }: AuthCardProps) {
  const titleId = useId();
  return (
    <main className="auth-screen">
      <div className="auth-column">
        <div className="auth-brand">
          {brandMark && <BrandMark className="auth-brand__mark" />}
          <div className="auth-brand__wordmark text-display">{productName}</div>
        </div>
        <section className="auth-card" aria-labelledby={titleId}>
          <h1 id={titleId} className="auth-card__title">
            {title}
          </h1>
          {description && <p className="auth-card__description">{description}</p>}
          {children}
        </section>
        {footer && <div className="auth-footer">{footer}</div>}
      </div>
    </main>
  );
}
