import { useEffect, useState } from 'react';
import { crearAmenaza, getActivosByUser } from '../../lib/commands.js';
import ModalFrame from '../../components/ModalFrame.jsx';
import { BotonesGuardar, claseCampo, claseEleccion } from '../common/FormFields.jsx';
import Opciones from '../common/OptionList.jsx';
import { AMENAZA_PERSONALIZADA } from './options.js';
import { argumentosCrearAmenaza, conCamposPagina, nombresParaActivo } from './logic.js';
import CamposAmenaza from './AmenazaFields.jsx';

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
    getActivosByUser({ userId: user.id })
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
      creada = await crearAmenaza(argumentosCrearAmenaza(form));
    } catch (err) {
      console.error('Error al guardar amenaza:', err);
      alert('Error al guardar amenaza');
      return;
    }
    onSave(conCamposPagina(creada));
    onClose();
  }

  return (
    <ModalFrame title="Nueva Amenaza" ficha onClose={onClose}>
      <form onSubmit={guardar} className="space-y-3">
        <select required value={form.assetId} onChange={cambiar('assetId')} className={claseEleccion}>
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
          className={`${claseEleccion} disabled:opacity-50`}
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
        <CamposAmenaza datos={form} cambiar={cambiar} />
        <BotonesGuardar texto="Guardar Amenaza" onCancelar={onClose} />
      </form>
    </ModalFrame>
  );
}
