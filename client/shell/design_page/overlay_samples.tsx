// Design page samples of the overlays: Dialog in each size, a dialog that cannot be dismissed, and Sheet.
import { useState } from 'react';
import { useTranslation } from 'react-i18next';
import { Button, Input } from '../../core/kit';
import { Dialog, Sheet, type DialogSize } from '../../core/kit/dialog/dialog';
import { Switch } from '../../core/kit/field/switch';
import { Tabs } from '../../core/kit/tabs/tabs';
import { DemoSection, SampleRow } from './demo_section';

const SIZES: readonly DialogSize[] = ['sm', 'md', 'lg', 'xl'];
type Open = 'dialog' | 'locked' | 'sheet' | null;

export function OverlaySamples() {
  const { t } = useTranslation();
  const [open, setOpen] = useState<Open>(null);
  const [size, setSize] = useState<DialogSize>('md');
  const [notify, setNotify] = useState(false);
  const close = () => setOpen(null);
  const footer = (
    <>
      <Button onClick={close}>{t('action.cancel')}</Button>
      <Button variant="primary" onClick={close}>
        {t('action.save')}
      </Button>
    </>
  );

  return (
    <>
      <DemoSection component="Dialog">
        <SampleRow>
          <Tabs
            items={SIZES.map((value) => ({ value, label: <code>{value}</code> }))}
            value={size}
            onChange={setSize}
          />
          <Button variant="primary" onClick={() => setOpen('dialog')}>
            {t('action.rename')}
          </Button>
          <Button variant="danger" onClick={() => setOpen('locked')}>
            {t('action.delete')}
          </Button>
        </SampleRow>
      </DemoSection>

      <DemoSection component="Sheet">
        <SampleRow>
          <Button onClick={() => setOpen('sheet')}>{t('sidebar:account.settings')}</Button>
        </SampleRow>
      </DemoSection>

      <Dialog
        open={open === 'dialog'}
        onClose={close}
        size={size}
        title={t('sidebar:conversation.rename')}
        description={t('sidebar:password.description')}
        footer={footer}
      >
        <Input
          label={t('sidebar:conversation.titleLabel')}
          defaultValue={t('sidebar:conversation.untitled')}
        />
      </Dialog>

      <Dialog
        open={open === 'locked'}
        onClose={close}
        size="sm"
        dismissible={false}
        hideClose
        title={t('sidebar:conversation.deleteTitle')}
        description={t('sidebar:conversation.deleteDescription', {
          title: t('sidebar:conversation.untitled'),
        })}
        footer={
          <>
            <Button onClick={close}>{t('action.cancel')}</Button>
            <Button variant="danger" onClick={close}>
              {t('action.delete')}
            </Button>
          </>
        }
      />

      <Sheet
        open={open === 'sheet'}
        onClose={close}
        title={t('sidebar:account.settings')}
        description={t('brand')}
        footer={footer}
      >
        <div className="design-stack">
          <Input label={t('sidebar:account.account')} defaultValue={t('brand')} />
          <Switch
            checked={notify}
            onCheckedChange={setNotify}
            label={t('state.saved')}
            description={t('splash.tagline')}
          />
        </div>
      </Sheet>
    </>
  );
}
