import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { toast } from '../core/toast/toast';
import { ToastArea } from './toast_area';

describe('toast area', () => {
  it('mounts nothing until the first toast, then shows the toasts raised while it loaded', async () => {
    const { container } = render(<ToastArea />);
    expect(container).toBeEmptyDOMElement();
    toast.error('Upload failed');
    toast.message('Folders were skipped');
    expect(await screen.findByText('Upload failed')).toBeInTheDocument();
    expect(await screen.findByText('Folders were skipped')).toBeInTheDocument();
    expect(document.querySelector('.toast-icon--error')).not.toBeNull();
  });
});
