import { useEffect, useState } from 'react';
import { invokeCommand } from '../../lib/invokeCommand.js';
import ModalFrame, { claseCampo } from '../activos/ModalFrame.jsx';
import { nivelesCriticidad } from '../activos/opciones.js';
import { AMENAZA_PERSONALIZADA, opcionesFrecuencia, tiposAmenaza } from './opciones.js';
import { argumentosCrearAmenaza, conCamposPagina, nombresParaActivo } from './logica.js';
import Opciones from '../activos/Opciones.jsx';

const formularioVacio = {
  assetId: '',
  name: '',
  description: '',
  type: '',
  severity: '',
  frecuencia: '',
  nombrePersonalizado: '',
};

// Mounted only while open: every opening starts empty and reloads the asset choice.
export default function NewAmenazaModal({ user, open, onClose, onSave }) {
  const [form, setForm] = useState(formularioVacio);
  const [activosModal, setActivosModal] = useState([]);

  useEffect(() => {
    if (!open || !user) return;
    invokeCommand('get_activos_by_user', { userId: user.id })
      .then((lista) => setActivosModal(lista ?? []))
      .catch((err) => console.error(err));
  }, [open, user]);

  if (!open) return null;

  const cambiar = (campo) => (e) => setForm((f) => ({ ...f, [campo]: e.target.value }));
  const nombres = nombresParaActivo(activosModal, form.assetId);

  async function guardar(e) {
    e.preventDefault();
    if (!form.assetId || !Number(form.assetId)) {
      alert('Seleccione un activo válido');
      return;
    }
    let creada;
    try {
      creada = await invokeCommand('crear_amenaza', argumentosCrearAmenaza(form));
    } catch (err) {
      console.error('Error al guardar amenaza:', err);
      alert('Error al guardar amenaza');
      return;
    }
    onSave(conCamposPagina(creada));
    onClose();
  }

  return (
    <ModalFrame title="Nueva Amenaza" onClose={onClose}>
      <form onSubmit={guardar} className="space-y-3">
        <select required value={form.assetId} onChange={cambiar('assetId')} className={claseCampo}>
          <option value="">Seleccione un Activo</option>
          {activosModal.map((a) => (
            <option key={a.id} value={a.id}>
              {a.name + ' (' + a.type_ + ')'}
            </option>
          ))}
        </select>
        <select
          required
          disabled={!form.assetId}
          value={form.name}
          onChange={cambiar('name')}
          className={`${claseCampo} disabled:opacity-50`}
        >
          <Opciones vacia="Seleccione una Amenaza" valores={nombres} />
        </select>
        {form.name === AMENAZA_PERSONALIZADA && (
          <input
            type="text"
            required
            placeholder="Escriba su amenaza personalizada"
            value={form.nombrePersonalizado}
            onChange={cambiar('nombrePersonalizado')}
            className={claseCampo}
          />
        )}
        <textarea
          placeholder="Descripción (opcional)"
          value={form.description}
          onChange={cambiar('description')}
          className={claseCampo}
        />
        <select required value={form.type} onChange={cambiar('type')} className={claseCampo}>
          <Opciones vacia="Tipo de Amenaza" valores={tiposAmenaza} />
        </select>
        <select required value={form.severity} onChange={cambiar('severity')} className={claseCampo}>
          <Opciones vacia="Severidad" valores={nivelesCriticidad} />
        </select>
        <select required value={form.frecuencia} onChange={cambiar('frecuencia')} className={claseCampo}>
          <Opciones vacia="frecuencia" valores={opcionesFrecuencia} />
        </select>
        <div className="flex gap-2">
          <button
            type="submit"
            className="flex-1 rounded bg-blue-500 py-2 font-semibold text-white hover:bg-blue-600"
          >
            Guardar Amenaza
          </button>
          <button
            type="button"
            onClick={onClose}
            className="flex-1 rounded bg-zinc-600 py-2 text-white hover:bg-zinc-500"
          >
            Cancelar
          </button>
        </div>
      </form>
    </ModalFrame>
  );
}
