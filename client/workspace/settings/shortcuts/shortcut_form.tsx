// Creating or editing one shortcut. A field's problem shows once the user has typed in that field or tried to
// save, so neither a fresh form nor a field not reached yet is in red.
import { useId, useState, type FormEvent, type KeyboardEvent } from 'react';
import { useTranslation } from 'react-i18next';
import {
  commandProblem,
  type Shortcut,
  type ShortcutFields,
  type ShortcutMode,
} from '../../../chat/slash_commands';
import { Button, Input } from '../../../core/kit';
import { Textarea } from '../../../core/kit/field/textarea';

const MODES: readonly ShortcutMode[] = ['insert', 'send'];

interface ShortcutFormProps {
  /** The shortcut being edited; absent while creating one. */
  editing?: Shortcut;
  shortcuts: readonly Shortcut[];
  saving: boolean;
  onSave: (fields: ShortcutFields) => void;
  onCancel: () => void;
}

export function ShortcutForm({ editing, shortcuts, saving, onSave, onCancel }: ShortcutFormProps) {
  const { t } = useTranslation('settings');
  const titleId = useId();
  const [fields, setFields] = useState<ShortcutFields>(
    editing
      ? { command: editing.command, text: editing.text, mode: editing.mode }
      : { command: '', text: '', mode: 'insert' },
  );
  const [typedIn, setTypedIn] = useState({ command: false, text: false });
  const [triedToSave, setTriedToSave] = useState(false);
  const showProblem = (field: 'command' | 'text') => triedToSave || typedIn[field];

  const commandError = commandProblem(fields.command, shortcuts, editing?.id);
  const textMissing = fields.text.trim() === '';
  const valid = commandError === null && !textMissing;

  const change = (part: Partial<ShortcutFields>) => {
    setFields((current) => ({ ...current, ...part }));
    setTypedIn((current) => ({
      command: current.command || part.command !== undefined,
      text: current.text || part.text !== undefined,
    }));
  };

  const attempt = () => {
    setTriedToSave(true);
    if (valid && !saving) onSave(fields);
  };
  const submit = (event: FormEvent) => {
    event.preventDefault();
    attempt();
  };
  // The browser submits on Enter only while the save button is enabled; an invalid form should still answer
  // the key by saying what is wrong.
  const enterInField = (event: KeyboardEvent<HTMLFormElement>) => {
    if (event.key !== 'Enter' || !(event.target instanceof HTMLInputElement)) return;
    event.preventDefault();
    attempt();
  };

  return (
    <form
      className="settings-shortcut-form"
      aria-labelledby={titleId}
      onSubmit={submit}
      onKeyDown={enterInField}
      noValidate
    >
      <h4 id={titleId} className="settings-shortcut-form__title text-ui">
        {t(editing ? 'shortcuts.editTitle' : 'shortcuts.createTitle')}
      </h4>
      <Input
        label={t('shortcuts.command')}
        hint={t('shortcuts.commandHint')}
        error={showProblem('command') && commandError ? t(`shortcuts.error.${commandError}`) : undefined}
        leadingIcon={<span className="settings-shortcut-form__slash">/</span>}
        placeholder={t('shortcuts.commandPlaceholder')}
        value={fields.command}
        spellCheck={false}
        autoCapitalize="off"
        autoComplete="off"
        autoFocus
        onChange={(event) => change({ command: event.target.value })}
      />
      <Textarea
        label={t('shortcuts.text')}
        hint={t('shortcuts.textHint')}
        error={showProblem('text') && textMissing ? t('shortcuts.error.textRequired') : undefined}
        placeholder={t('shortcuts.textPlaceholder')}
        value={fields.text}
        minRows={4}
        maxRows={14}
        onChange={(event) => change({ text: event.target.value })}
      />
      <fieldset className="settings-shortcut-form__modes">
        <legend className="kit-field__label">{t('shortcuts.mode')}</legend>
        <div className="settings-shortcut-form__choices">
          {MODES.map((mode) => (
            <label key={mode} className="settings-shortcut-form__choice text-ui">
              <input
                type="radio"
                name={`${titleId}-mode`}
                value={mode}
                checked={fields.mode === mode}
                onChange={() => change({ mode })}
              />
              {t(`shortcuts.modes.${mode}`)}
            </label>
          ))}
        </div>
        <p className="kit-field__hint">{t('shortcuts.modeHint')}</p>
      </fieldset>
      <div className="settings-shortcut-form__actions">
        <Button variant="ghost" onClick={onCancel} disabled={saving}>
          {t('shortcuts.actions.cancel')}
        </Button>
        <Button type="submit" variant="primary" disabled={!valid} loading={saving}>
          {t(editing ? 'shortcuts.actions.save' : 'shortcuts.actions.create')}
        </Button>
      </div>
    </form>
  );
}
